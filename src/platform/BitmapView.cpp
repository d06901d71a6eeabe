#include "BitmapView.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace {

// Smoothing reads a pixel or so around each screen pixel's source: a changed rectangle is
// rescaled with this margin of bitmap pixels around it.
constexpr int kSmoothMargin = 2;

bool SameScale(const QTransform& a, const QTransform& b) {
    return qFuzzyCompare(a.m11(), b.m11()) && qFuzzyCompare(a.m22(), b.m22());
}

}  // namespace

BitmapView::BitmapView(const QImage* bitmap, QString className) : Clip(std::move(className)), bitmap_(bitmap) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    SetOwnBounds(QRectF(QPointF(), QSizeF(bitmap_->size())));
}

void BitmapView::SetWindow(const QPainterPath& window) {
    window_ = window;
    screen_ = QImage();
    update();
}

void BitmapView::Changed(const QRect& rect) {
    const QRect all(QPoint(), bitmap_->size());
    const QRect r = rect.isNull() ? all : rect.intersected(all);
    if (r.isEmpty()) return;
    stale_ += r;
    update(QRectF(r).adjusted(-kSmoothMargin, -kSmoothMargin, kSmoothMargin, kSmoothMargin));
}

QRectF BitmapView::boundingRect() const { return QRectF(QPointF(), QSizeF(bitmap_->size())); }

void BitmapView::PaintDirect(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!window_.isEmpty()) painter.setClipPath(window_, Qt::IntersectClip);
    painter.drawImage(QPointF(), *bitmap_);
    painter.restore();
}

void BitmapView::Rebuild(const QTransform& scale) {
    scale_ = QTransform::fromScale(scale.m11(), scale.m22());
    const QSize size(int(std::ceil(bitmap_->width() * scale.m11())), int(std::ceil(bitmap_->height() * scale.m22())));
    screen_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Only its alpha is used: a byte a pixel instead of four.
    windowMask_ = QImage(size, QImage::Format_Alpha8);
    windowMask_.fill(window_.isEmpty() ? Qt::white : Qt::transparent);
    if (!window_.isEmpty()) {
        QPainter p(&windowMask_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(scale_);
        p.fillPath(window_, Qt::white);
    }
    stale_ = QRegion(QRect(QPoint(), bitmap_->size()));
}

void BitmapView::Refresh(const QRect& rect) {
    const QRect target = scale_.mapRect(QRectF(rect.adjusted(-kSmoothMargin, -kSmoothMargin, kSmoothMargin, kSmoothMargin)))
                             .toAlignedRect()
                             .intersected(screen_.rect());
    if (target.isEmpty()) return;
    // The whole bitmap drawn under a clip: each screen pixel is sampled as a full redraw samples
    // it, and only the clipped pixels are computed.
    QPainter p(&screen_);
    p.setClipRect(target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(scale_);
    p.drawImage(QPointF(), *bitmap_);
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(target, windowMask_, target);
}

void BitmapView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QTransform t = painter->worldTransform();
    if (t.isRotating() || t.m11() <= 0 || t.m22() <= 0) {
        PaintDirect(*painter);
        return;
    }
    // Kept at the screen's scale; a picture at another scale (a photo of the page for the
    // gallery) is drawn straight from the bitmap and leaves the screen's picture alone.
    const bool onScreen = painter->device() && painter->device()->devType() == QInternal::Widget;
    if (screen_.isNull() || (onScreen && !SameScale(t, scale_))) Rebuild(t);
    if (!SameScale(t, scale_)) {
        PaintDirect(*painter);
        return;
    }
    for (const QRect& r : stale_) Refresh(r);
    stale_ = QRegion();
    painter->save();
    // The view may stand it between whole pixels: sampled smoothly, as the bitmap itself is.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setWorldTransform(QTransform::fromTranslate(t.dx(), t.dy()));
    painter->drawImage(QPointF(), screen_);
    painter->restore();
}
