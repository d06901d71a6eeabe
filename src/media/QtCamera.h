#pragma once

#include "platform/Camera.h"

#include <QTemporaryDir>

// The desktop's camera through Qt Multimedia: a small window with the camera's picture, a button
// that takes the still and one that cancels. Supported when the system lists a camera.
class QtCamera : public Camera {
public:
    bool SupportsCapture() const override;
    void Capture(QObject* context, Picked picked, Canceled canceled) override;

private:
    // The stills taken, kept until the app ends (the picture is decoded from its file later).
    QTemporaryDir stills_;
};
