#include "BitmapView.h"

#include "MappedPixels.h"
#include "PackedImage.h"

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

// The window's coverage at screen resolution, kept packed for the next view through the same
// window at the same scale: the drawing board makes a view on every visit, and filling the
// window's rounded corners at screen resolution took a few milliseconds of each.
QImage WindowMask(const QPainterPath& window, const QTransform& scale, QSize size) {
    struct Kept {
        QPainterPath window;
        QTransform scale;
        QSize size;
        PackedImage mask;
    };
    static Kept kept;
    if (!kept.mask.IsNull() && kept.size == size && kept.scale == scale && kept.window == window) {
        const QImage mask = kept.mask.Unpack();
        if (!mask.isNull()) return mask;
    }
    // Only its alpha is used: a byte a pixel instead of four.
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(window.isEmpty() ? Qt::white : Qt::transparent);
    if (!window.isEmpty()) {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(scale);
        p.fillPath(window, Qt::white);
    }
    kept = {window, scale, size, PackedImage(mask)};
    return mask;
}

// The part of a bitmap with pixels that are not clear; all of it in a format of another kind.
QRect DrawnPart(const QImage& bitmap) {
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_ARGB32_Premultiplied)
        return bitmap.rect();
    const int width = bitmap.width();
    int top = bitmap.height(), bottom = -1, left = width, right = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        // A clear row is passed over in one sweep that the compiler does many pixels at a time.
        QRgb any = 0;
        for (int x = 0; x < width; ++x) any |= row[x];
        if (qAlpha(any) == 0) continue;
        int x = 0;
        while (qAlpha(row[x]) == 0) ++x;
        int last = width - 1;
        while (qAlpha(row[last]) == 0) --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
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
    // Taken clear, its pages mapped only as they are written: only the bitmap's drawn part is
    // scaled into it, nothing of a blank board.
    screen_ = MappedPixels::ClearImage(size, QImage::Format_ARGB32_Premultiplied, nullptr, MappedPixels::Pages::ByParts);
    windowMask_ = WindowMask(window_, scale_, size);
    drawn_ = QRect();
    stale_ = QRegion(DrawnPart(*bitmap_));
}

void BitmapView::Refresh(const QRect& rect) {
    const QRect target = scale_.mapRect(QRectF(rect.adjusted(-kSmoothMargin, -kSmoothMargin, kSmoothMargin, kSmoothMargin)))
                             .toAlignedRect()
                             .intersected(screen_.rect());
    if (target.isEmpty()) return;
    drawn_ |= target;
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
    // Only the part that may hold drawn pixels, with clear pixels about it so that its edges are
    // sampled as in the whole picture; everywhere else the picture is clear.
    const QRect part = drawn_.adjusted(-kSmoothMargin, -kSmoothMargin, kSmoothMargin, kSmoothMargin) & screen_.rect();
    if (!part.isEmpty()) painter->drawImage(QPointF(part.topLeft()), screen_, part);
    painter->restore();
}
