#pragma once

#include "ImageCodec.h"

#include <functional>

class QObject;

// The camera's capture screen, for one still picture.
class Camera {
public:
    using Picked = std::function<void(PictureSource)>;
    using Canceled = std::function<void()>;

    virtual ~Camera() = default;
    // Whether a camera can take a picture here.
    virtual bool SupportsCapture() const = 0;
    // Opens the capture screen and returns at once. Later exactly one of picked (with the picture
    // taken, still to be decoded) and canceled is called, unless context is gone by then.
    virtual void Capture(QObject* context, Picked picked, Canceled canceled) = 0;
};
