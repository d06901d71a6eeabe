/*
 * Draws an item tree by recursion, with no scene pass. Both entry points make their item the root,
 * to which all transforms are relative. Opacity is multiplied on the way down from a starting
 * value: 1 for a picture, the painter's opacity times the item's for direct painting.
 */
#include "ClipPicture.h"

#include "Clip.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace {

// Paints an item and what lies on it, as the scene would, in the coordinates of root placed by
// `place` on the painter's device.
void PaintTree(QPainter& painter, const QGraphicsItem* item, const QGraphicsItem* root, double opacity,
               const QTransform& place) {
    // This holds for the root too: a hidden clip gives a fully transparent picture.
    if (!item->isVisible()) return;
    // A clip's alpha, not Qt's opacity: a fading group keeps its alpha in its layer.
    if (item != root) {
        const auto* clip = dynamic_cast<const Clip*>(item);
        opacity *= clip ? clip->Alpha() : item->opacity();
    }
    // With a product of 0, nothing below could show either.
    if (opacity <= 0) return;
    QList<QGraphicsItem*> children = item->childItems();
    // Stable, so siblings of equal z keep their childItems order.
    std::stable_sort(children.begin(), children.end(),
                     [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->zValue() < b->zValue(); });
    for (const QGraphicsItem* c : children)
        if (c->flags() & QGraphicsItem::ItemStacksBehindParent) PaintTree(painter, c, root, opacity, place);
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents)) {
        painter.save();
        // Replaces the painter's transform, so place must hold the whole mapping to the device.
        painter.setWorldTransform(item->itemTransform(root) * place);
        painter.setOpacity(opacity);
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        // The null widget keeps Clip::paint from noting a cover on the stage.
        const_cast<QGraphicsItem*>(item)->paint(&painter, &option, nullptr);
        painter.restore();
    }
    for (const QGraphicsItem* c : children)
        if (!(c->flags() & QGraphicsItem::ItemStacksBehindParent)) PaintTree(painter, c, root, opacity, place);
}

}  // namespace

QImage PictureOf(const Clip& clip, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    PaintTree(painter, &clip, &clip, 1.0, QTransform());
    painter.end();
    return picture;
}

void PaintClipTree(QPainter& painter, const QGraphicsItem& item, const QTransform& place) {
    const auto* clip = dynamic_cast<const Clip*>(&item);
    // PaintTree skips the root's alpha, so it enters here: 0.5 on the painter and 0.5 on the clip
    // start at 0.25.
    const double opacity = painter.opacity() * (clip ? clip->Alpha() : item.opacity());
    painter.save();
    PaintTree(painter, &item, &item, opacity, place);
    painter.restore();
}
