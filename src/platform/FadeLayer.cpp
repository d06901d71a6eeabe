#include "FadeLayer.h"

#include <QPainter>

namespace {

// The same turn and scale: a picture made for one is right for the other, moved.
bool SameShape(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() &&
           a.type() <= QTransform::TxRotate && b.type() <= QTransform::TxRotate;
}

}  // namespace

void FadeLayer::sourceChanged(ChangeFlags flags) {
    if (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached)) layer_ = QPixmap();
}

void FadeLayer::draw(QPainter* painter) {
    // The layer keeps its own copy: Qt keeps its drawing in the shared pixmap cache, where the
    // page's pictures may push it out between two frames.
    const QTransform at = painter->worldTransform();
    if (layer_.isNull() || !SameShape(at, drawnAt_)) {
        layer_ = sourcePixmap(Qt::DeviceCoordinates, nullptr, QGraphicsEffect::NoPad);
        drawnAt_ = at;
        ++drawings_;
        ++drawnInARow_;
    } else {
        drawnInARow_ = 0;
    }
    if (layer_.isNull()) return;
    const QPoint offset = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect().topLeft();
    painter->save();
    // The picture holds the opacity of the clips above the group already.
    painter->setOpacity(opacity_);
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, layer_);
    painter->restore();
}
