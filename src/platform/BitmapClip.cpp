/*
 * Shows a bitmap in the scene and skips the painting while it has no visible pixel: the scan for
 * one runs when the image is set or refreshed, and paint only reads its result.
 */
#include "BitmapClip.h"

#include <QPainter>

namespace {

bool ShowsNothing(const QImage& image) {
    if (image.isNull()) return true;
    if (!image.hasAlphaChannel()) return false;
    // Both of these formats lay a pixel out as QRgb, so their rows are read in place; any other is
    // converted first.
    const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 0) return false;
    }
    return true;
}

}  // namespace

BitmapClip::BitmapClip(QString className) : Clip(std::move(className)) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    SetOwnBounds(QRectF());
}

void BitmapClip::SetImage(const QImage& image) {
    image_ = image;
    blank_ = ShowsNothing(image_);
    SetOwnBounds(image_.isNull() ? QRectF() : QRectF(0, 0, image_.width(), image_.height()));
    update();
}

// Drawing through Pixels() leaves blank_ as it was, so a bitmap that began clear stays unpainted
// until this scan. The bounds are not taken again.
void BitmapClip::Refresh() {
    blank_ = ShowsNothing(image_);
    update();
}

void BitmapClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (blank_) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QPointF(0, 0), image_);
    painter->restore();
}
