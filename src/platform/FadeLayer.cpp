#include "FadeLayer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// The same turn and scale: a picture made for one is right for the other, moved.
bool SameShape(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() &&
           a.type() <= QTransform::TxRotate && b.type() <= QTransform::TxRotate;
}

// A rectangle about the middle of the picture in which every pixel is opaque (not always the
// largest): the opaque run through the middle, row and column, shrunk until it holds no
// transparent pixel (a card's rounded corners).
QRect OpaqueMiddle(const QImage& image) {
    if (image.isNull()) return QRect();
    if (!image.hasAlphaChannel()) return image.rect();
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return QRect();
    const auto opaque = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) == 255;
    };
    const QPoint c = image.rect().center();
    if (!opaque(c.x(), c.y())) return QRect();
    int left = c.x(), right = c.x(), top = c.y(), bottom = c.y();
    while (left > 0 && opaque(left - 1, c.y())) --left;
    while (right < image.width() - 1 && opaque(right + 1, c.y())) ++right;
    while (top > 0 && opaque(c.x(), top - 1)) --top;
    while (bottom < image.height() - 1 && opaque(c.x(), bottom + 1)) ++bottom;
    QRect box(QPoint(left, top), QPoint(right, bottom));
    const int step = std::max(1, std::min(box.width(), box.height()) / 32);
    const auto whole = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // The row's alphas and-ed together: one test a row, a loop the compiler vectorises.
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb all = ~0u;
            for (int x = r.left(); x <= r.right(); ++x) all &= line[x];
            if (qAlpha(all) != 255) return false;
        }
        return true;
    };
    while (!box.isEmpty() && !whole(box)) box.adjust(step, step, -step, -step);
    return box;
}

}  // namespace

QRect FadeLayer::Opaque() const {
    if (layer_.isNull() || opacity_ < 1) return QRect();
    if (!opaqueFound_) {
        opaque_ = OpaqueMiddle(layer_.toImage());
        opaqueFound_ = true;
    }
    return opaque_.translated(blendedAt_);
}

void FadeLayer::sourceChanged(ChangeFlags flags) {
    if (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached)) {
        layer_ = QPixmap();
        opaqueFound_ = false;
    }
}

void FadeLayer::draw(QPainter* painter) {
    // The layer keeps its own copy: Qt keeps its drawing in the shared pixmap cache, where the
    // page's pictures may push it out between two frames.
    const QTransform at = painter->worldTransform();
    if (layer_.isNull() || !SameShape(at, drawnAt_)) {
        layer_ = sourcePixmap(Qt::DeviceCoordinates, nullptr, QGraphicsEffect::NoPad);
        opaqueFound_ = false;
        drawnAt_ = at;
        ++drawings_;
        ++drawnInARow_;
    } else {
        drawnInARow_ = 0;
    }
    if (layer_.isNull()) return;
    const QPoint offset = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect().topLeft();
    blendedAt_ = offset;
    painter->save();
    // The picture holds the opacity of the clips above the group already.
    painter->setOpacity(opacity_);
    painter->setWorldTransform(QTransform());
    if (!blender_ || !blender_(painter, layer_.toImage(), offset, opacity_)) painter->drawPixmap(offset, layer_);
    painter->restore();
}
