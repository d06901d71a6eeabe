/*
 * Scales a picture by one factor, places it in an area and paints it there. Place and DrawnIn both
 * take their factor from Scale, so the size asked of the decoder matches the size drawn.
 */
#include "OrientationFit.h"

#include <QPainter>
#include <cmath>

double OrientationFit::Scale(QSizeF picture, QSizeF area) {
    // Each test is written as not greater than zero, so a NaN size ends here too.
    if (!(picture.width() > 0) || !(picture.height() > 0) || !(area.width() > 0) || !(area.height() > 0)) return 0;
    return picture.width() > picture.height() ? area.width() / picture.width() : area.height() / picture.height();
}

QRectF OrientationFit::Place(QSizeF picture, QSizeF area, Align align) {
    const double s = Scale(picture, area);
    if (s <= 0) return {};
    const QSizeF drawn = picture * s;
    const double x = area.width() / 2 - drawn.width() / 2;
    const double y = align == Align::Centred ? area.height() / 2 - drawn.height() / 2 : 0;
    return QRectF(QPointF(x, y), drawn);
}

void OrientationFit::Draw(QPainter& painter, const QImage& picture, const QRectF& area, Align align) {
    if (picture.isNull()) return;
    const QRectF at = Place(QSizeF(picture.size()), area.size(), align);
    if (at.isEmpty()) return;
    painter.save();
    // A 1000 x 900 picture in a 400 x 300 area gets factor 0.4 and is 360 high, so 60 are cut.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(at.translated(area.topLeft()), picture);
    painter.restore();
}

ImageCodec::DrawnSize OrientationFit::DrawnIn(QSizeF area) {
    return [area](QSize natural) {
        const double s = Scale(QSizeF(natural), area);
        if (s <= 0) return natural;
        return QSize(int(std::ceil(natural.width() * s)), int(std::ceil(natural.height() * s)));
    };
}
