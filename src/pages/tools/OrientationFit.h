#pragma once

#include "platform/ImageCodec.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

// How the planner and the drawing board scale a picture of w x h into an area of W x H: one
// factor for both axes, W / w for a picture wider than tall, H / h for a tall or square one
// (above 1 for a small picture). Whatever falls outside the area is cut off.
struct OrientationFit {
    enum class Align {
        TopCentred,  // x = W / 2 - w s / 2, y = 0
        Centred,     // centred on both axes
    };

    // The factor; 0 for a picture or an area without size.
    static double Scale(QSizeF picture, QSizeF area);
    // Where the scaled picture lies, in the area's coordinates (an empty box when it has no size).
    static QRectF Place(QSizeF picture, QSizeF area, Align align);
    // Draws the picture into the area of the painter's coordinates, cut to the area.
    static void Draw(QPainter& painter, const QImage& picture, const QRectF& area, Align align);
    // For the decoder: a picture is never decoded larger than it will be drawn in this area.
    static ImageCodec::DrawnSize DrawnIn(QSizeF area);
};
