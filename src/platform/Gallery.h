#pragma once

#include "ImageCodec.h"

#include <functional>

class QImage;
class QObject;

// The device's photo gallery: pictures are added to it, and the child can browse it for one.
class Gallery {
public:
    using Picked = std::function<void(PictureSource)>;
    using Canceled = std::function<void()>;

    virtual ~Gallery() = default;
    // Whether pictures can be added here now.
    virtual bool SupportsAdd() const = 0;
    // Adds the picture as a new one; never replaces a picture already there.
    virtual bool Add(const QImage& picture) = 0;
    // Whether the gallery can be browsed for a picture here.
    virtual bool SupportsBrowse() const = 0;
    // Opens the gallery's browser and returns at once. Later exactly one of picked (with the
    // chosen picture, still to be decoded) and canceled is called, unless context is gone by then.
    virtual void Browse(QObject* context, Picked picked, Canceled canceled) = 0;
};
