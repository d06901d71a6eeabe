#pragma once

#include <QGraphicsEffect>
#include <QGraphicsItem>
#include <QList>
#include <QPair>
#include <QPointer>

// The effect a layer that draws items its own way puts on each of them: it draws the item as it
// stands, or nothing where the layer puts its own picture of what lies there on the screen. A
// picture that covers the view keeps covering it under such an effect.
class ItemCover : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
};

// One cover effect on each of a set of items, as a layer drawing them its own way needs.
// `Effect` is a QGraphicsEffect with Release(), which cuts it off from its owner before Qt
// deletes it. An item that leaves the set loses its cover; an item that has an effect of its own
// is left as it stands.
template <typename Effect>
class CoverSet {
public:
    // Keeps the covers of the items still in `items`, takes the others off, puts new ones on.
    template <typename MakeEffect>
    void Cover(const QList<QGraphicsItem*>& items, MakeEffect make) {
        QList<QPair<QGraphicsItem*, QPointer<Effect>>> kept;
        for (auto& [item, cover] : covers_) {
            if (!cover) continue;
            if (items.contains(item)) kept << qMakePair(item, cover);
            else TakeOff(item, cover);
        }
        covers_ = kept;
        for (QGraphicsItem* item : items) {
            if (item->graphicsEffect()) continue;
            Effect* cover = make();
            item->setGraphicsEffect(cover);
            covers_ << qMakePair(item, QPointer<Effect>(cover));
        }
    }

    // Takes every cover off.
    void Clear() {
        for (auto& [item, cover] : covers_)
            if (cover) TakeOff(item, cover);
        covers_.clear();
    }

    // The items that still wear a cover.
    QList<QGraphicsItem*> Items() const {
        QList<QGraphicsItem*> items;
        for (const auto& [item, cover] : covers_)
            if (cover) items << item;
        return items;
    }

private:
    static void TakeOff(QGraphicsItem* item, Effect* cover) {
        cover->Release();
        item->setGraphicsEffect(nullptr);
    }

    QList<QPair<QGraphicsItem*, QPointer<Effect>>> covers_;
};
