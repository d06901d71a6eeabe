#include "BitmapClip.h"

#include <QPainter>

BitmapClip::BitmapClip(QString className) : Clip(std::move(className)) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    SetOwnBounds(QRectF());
}

void BitmapClip::SetImage(const QImage& image) {
    image_ = image;
    SetOwnBounds(image_.isNull() ? QRectF() : QRectF(0, 0, image_.width(), image_.height()));
    update();
}

void BitmapClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (image_.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QPointF(0, 0), image_);
    painter->restore();
}
