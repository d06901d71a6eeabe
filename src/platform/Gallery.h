#pragma once

class QImage;

// The device's photo gallery, as far as the app adds pictures to it.
class Gallery {
public:
    virtual ~Gallery() = default;
    // Whether pictures can be added here now.
    virtual bool SupportsAdd() const = 0;
    // Adds the picture as a new one; never replaces a picture already there.
    virtual bool Add(const QImage& picture) = 0;
};
