#pragma once

#include <QImage>
#include <QSize>

class Clip;

// A picture of a clip and everything on it, in the clip's own coordinates (its own position,
// scale and opacity left out), painted without a scene: a page already taken off the stage can
// still be photographed.
QImage PictureOf(const Clip& clip, QSize size);
