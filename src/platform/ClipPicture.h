#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

class Clip;
class QGraphicsItem;
class QPainter;

// A picture of a clip and everything on it, in the clip's own coordinates (its own position,
// scale and opacity left out), painted without a scene: a page already taken off the stage can
// still be photographed.
QImage PictureOf(const Clip& clip, QSize size);

// Paints an item and what lies on it as the scene draws them, without a scene pass: the item's
// coordinates placed on the painter's device by `place`, at the painter's opacity times the
// item's own.
void PaintClipTree(QPainter& painter, const QGraphicsItem& item, const QTransform& place);
