#include "VeilBackdrop.h"

#include "Clip.h"
#include "FadeLayer.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

#include <algorithm>

// Put on each group beneath a veil: draws nothing while the backdrop's picture shows, draws the
// group into the picture as well as onto the screen while the picture is drawn, and tells the
// backdrop when something inside the group changed.
class CoverEffect : public QGraphicsEffect {
public:
    explicit CoverEffect(VeilBackdrop* owner) : owner_(owner) {}

    void Release() { owner_ = nullptr; }

protected:
    void draw(QPainter* painter) override {
        if (owner_ && owner_->state_ == VeilBackdrop::State::Showing) return;
        if (owner_ && owner_->state_ == VeilBackdrop::State::Recording) {
            // Qt draws the group with the painter as it set it up for the group.
            QPainter* recorder = owner_->recorder_;
            recorder->save();
            recorder->setWorldTransform(painter->worldTransform());
            recorder->setOpacity(painter->opacity());
            drawSource(recorder);
            recorder->restore();
            // The marked veil puts the picture on the screen.
            if (owner_->Marked()) return;
        }
        drawSource(painter);
    }
    void sourceChanged(ChangeFlags flags) override {
        if (owner_ && (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached))) owner_->Stale();
    }

private:
    VeilBackdrop* owner_;
};

// Put on the veil while the backdrop is on: when the picture has been drawn along with a paint,
// everything beneath went into the picture alone, and the veil puts the picture on the screen
// before it is drawn itself. Everything beneath is then drawn once, not twice.
class VeilMark : public QGraphicsEffect {
public:
    explicit VeilMark(VeilBackdrop* owner) : owner_(owner) {}

    void Release() { owner_ = nullptr; }

protected:
    void draw(QPainter* painter) override {
        if (owner_ && owner_->state_ == VeilBackdrop::State::Recording) {
            owner_->EndRecording();
            owner_->BlitPicture(painter);
        }
        drawSource(painter);
    }

private:
    VeilBackdrop* owner_;
};

VeilBackdrop::VeilBackdrop(Clip* veil) : veil_(veil) {
    // The covers go on at once: Qt tells each of its group before the next paint, which can
    // then draw the picture.
    QList<QGraphicsItem*> groups, parents;
    if (!Beneath(groups, parents)) {
        refused_ = true;
        return;
    }
    Cover(groups);
    groups_ = groups;
    // A veil that is drawn through an effect of its own (a fading group) draws the page beneath
    // twice for the picture: into it and onto the screen.
    if (!veil_->graphicsEffect()) {
        mark_ = new VeilMark(this);
        veil_->setGraphicsEffect(mark_);
    }
    Lift();
}

VeilBackdrop::~VeilBackdrop() {
    delete recorder_;
    Uncover();
    Unlift();
}

bool VeilBackdrop::Marked() const { return mark_ && veil_ && veil_->graphicsEffect() == mark_; }

void VeilBackdrop::Lift() {
    // What the veil's fade repaints on every frame.
    const QRectF repainted = veil_->mapRectToScene(veil_->boundingRect() | veil_->childrenBoundingRect());
    for (QGraphicsItem* at = veil_.data(); at; at = at->parentItem()) {
        QList<QGraphicsItem*> siblings;
        if (QGraphicsItem* parent = at->parentItem()) {
            siblings = parent->childItems();
        } else {
            for (QGraphicsItem* i : at->scene()->items(Qt::AscendingOrder))
                if (!i->parentItem()) siblings << i;
        }
        // The groups stacked above, in the veil's box: a picture alone gains nothing from a layer.
        for (qsizetype i = siblings.indexOf(at) + 1; i > 0 && i < siblings.size(); ++i) {
            QGraphicsItem* s = siblings[i];
            if (!s->isVisible() || s->graphicsEffect() || s->childItems().isEmpty()) continue;
            if (!repainted.contains(s->mapRectToScene(s->boundingRect() | s->childrenBoundingRect()))) continue;
            auto* layer = new FadeLayer;
            s->setGraphicsEffect(layer);
            Lifted lifted;
            lifted.item = s;
            lifted.layer = layer;
            layers_ << lifted;
        }
    }
}

void VeilBackdrop::Unlift() {
    for (const Lifted& l : layers_)
        if (l.layer && l.item->graphicsEffect() == l.layer) l.item->setGraphicsEffect(nullptr);
    layers_.clear();
}

QList<QGraphicsItem*> VeilBackdrop::Layered() const {
    QList<QGraphicsItem*> out;
    for (const Lifted& l : layers_)
        if (l.layer && l.item->graphicsEffect() == l.layer) out << l.item;
    return out;
}

bool VeilBackdrop::OnlyBeneathAnd(const QGraphicsItem* group, const QRectF& box) const {
    const auto within = [](const QGraphicsItem* item, const QGraphicsItem* in) { return item == in || in->isAncestorOf(item); };
    for (const QGraphicsItem* i : veil_->scene()->items(box, Qt::IntersectsItemBoundingRect)) {
        if (within(i, group) || within(i, veil_) || i->isAncestorOf(veil_)) continue;
        if (std::any_of(groups_.begin(), groups_.end(), [&](const QGraphicsItem* g) { return within(i, g); })) continue;
        return false;
    }
    return true;
}

void VeilBackdrop::FindUnchanged(QWidget* viewport) {
    unchanged_ = QRegion();
    auto* view = qobject_cast<QGraphicsView*>(viewport->parentWidget());
    if (!onScreen_ || state_ != State::Showing || !view || viewport->devicePixelRatioF() != 1) return;
    for (const Lifted& l : layers_) {
        if (!l.shown || !l.layer || l.item->graphicsEffect() != l.layer || !l.layer->Holds()) continue;
        if (l.layer->Drawings() != l.drawings || l.item->sceneTransform() != l.at || l.layer->Opaque() != l.opaque) continue;
        const QRect box = l.opaque.translated(-origin_);
        if (OnlyBeneathAnd(l.item, view->mapToScene(box).boundingRect())) unchanged_ += box;
    }
    if (!unchanged_.isEmpty()) ++keepings_;
}

bool VeilBackdrop::Beneath(QList<QGraphicsItem*>& groups, QList<QGraphicsItem*>& parents) const {
    QGraphicsItem* at = veil_.data();
    if (!at || !at->scene()) return false;
    for (; at; at = at->parentItem()) {
        // A child drawn behind its parent lies beneath the parent's own art.
        if (at->flags() & QGraphicsItem::ItemStacksBehindParent) return false;
        QGraphicsItem* parent = at->parentItem();
        QList<QGraphicsItem*> siblings;
        if (parent) {
            // A parent that draws, or that is drawn as a layer, draws the veil with its page.
            const auto* clip = dynamic_cast<const Clip*>(parent);
            const bool draws = !(parent->flags() & QGraphicsItem::ItemHasNoContents) && (!clip || clip->HasOwnArt());
            if (draws || parent->graphicsEffect()) return false;
            siblings = parent->childItems();  // in stacking order, bottom first
            parents << parent;
        } else {
            for (QGraphicsItem* i : at->scene()->items(Qt::AscendingOrder))
                if (!i->parentItem()) siblings << i;
        }
        for (QGraphicsItem* s : siblings) {
            if (s == at) break;
            // A group with an effect of its own (a fading group) cannot take a cover.
            if (s->graphicsEffect() && !dynamic_cast<CoverEffect*>(s->graphicsEffect())) return false;
            groups << s;
        }
    }
    return true;
}

void VeilBackdrop::Cover(const QList<QGraphicsItem*>& groups) {
    covers_.Cover(groups, [this] { return new CoverEffect(this); });
}

void VeilBackdrop::Uncover() {
    covers_.Clear();
    groups_.clear();
    if (Marked()) {
        mark_->Release();
        veil_->setGraphicsEffect(nullptr);
    }
}

void VeilBackdrop::Refuse() {
    refused_ = true;
    state_ = State::PassThrough;
    Uncover();
    picture_ = QImage();
}

void VeilBackdrop::BeginPaint(QWidget* viewport, const QRegion& region, QPainter::RenderHints hints, bool onScreen) {
    state_ = State::PassThrough;
    unchanged_ = QRegion();
    onScreen_ = onScreen;
    origin_ = viewport->mapTo(viewport->window(), QPoint());
    // A layer drawn anew on frame after frame (something above moves all the time) only adds a
    // blend: that group is drawn as ever for the rest of the fade.
    for (const Lifted& l : layers_)
        if (l.layer && l.layer->Thrashes() && l.item->graphicsEffect() == l.layer) l.item->setGraphicsEffect(nullptr);
    if (refused_) return;
    QList<QGraphicsItem*> groups, parents;
    if (!Beneath(groups, parents)) {
        Refuse();
        return;
    }
    if (groups != groups_) {
        Cover(groups);
        groups_ = groups;
        stale_ = true;
        // Qt tells a new cover of its group once it has handled the change; the picture is
        // drawn after that, on the next paint.
        viewport->update();
        return;
    }
    // The picture holds the groups where they stood: a move of one of them or of a parent
    // needs a new one.
    QList<QTransform> placed;
    for (const QGraphicsItem* i : parents) placed << i->sceneTransform();
    for (const QGraphicsItem* i : groups) placed << i->sceneTransform();
    if (placed != placed_) {
        placed_ = placed;
        stale_ = true;
    }
    const double ratio = viewport->devicePixelRatioF();
    const QSize size = (QSizeF(viewport->size()) * ratio).toSize();
    if (picture_.size() != size) stale_ = true;
    ++paints_;
    if (!stale_) {
        state_ = State::Showing;
        FindUnchanged(viewport);
        return;
    }
    while (!drawnAt_.isEmpty() && drawnAt_.first() <= paints_ - kThrashingPaints) drawnAt_.removeFirst();
    if (drawnAt_.size() >= kThrashingDrawings) {
        Refuse();
        return;
    }
    // The picture is drawn along with a paint of the whole view.
    if (!region.contains(viewport->rect())) {
        viewport->update();
        return;
    }
    picture_ = QImage(size, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    recorder_ = new QPainter(&picture_);
    recorder_->setRenderHints(hints);
    state_ = State::Recording;
    stale_ = false;
    ++drawings_;
    drawnAt_ << paints_;
}

bool VeilBackdrop::EndPaint(const QRegion& painted) {
    // The marked veil was not drawn: the screen lacks what lies beneath, which the picture holds.
    const bool again = state_ == State::Recording && Marked();
    EndRecording();
    state_ = again ? State::Showing : State::Outside;
    if (onScreen_ && !again) {
        // What each layer's opaque middle shows on the screen now.
        const QRegion shown = painted + unchanged_;
        for (Lifted& l : layers_) {
            l.shown = false;
            if (!l.layer || l.item->graphicsEffect() != l.layer || !l.layer->Holds()) continue;
            l.opaque = l.layer->Opaque();
            l.drawings = l.layer->Drawings();
            l.at = l.item->sceneTransform();
            l.shown = !l.opaque.isEmpty() && (QRegion(l.opaque.translated(-origin_)) - shown).isEmpty();
        }
    }
    unchanged_ = QRegion();
    return again;
}

void VeilBackdrop::EndRecording() {
    delete recorder_;
    recorder_ = nullptr;
    state_ = State::Showing;
}

void VeilBackdrop::BlitPicture(QPainter* painter) {
    painter->save();
    // The whole view: no clip of a parent of the veil, no turn or opacity of the veil's.
    painter->setClipping(false);
    painter->resetTransform();
    painter->setOpacity(1);
    painter->drawImage(QPointF(), picture_);
    painter->restore();
}
