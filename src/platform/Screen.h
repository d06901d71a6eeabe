#pragma once

#include <QObject>
#include <QSizeF>
#include <functional>

// The ways a device can be held. Landscape is the app's only way; a turn to portrait is refused.
enum class Orientation { Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

// The screen surface: its size in pixels, and the device's turns, which a guard may refuse.
// On a desktop the window may be resized; Resized tells the app to fit its pages again.
class Screen : public QObject {
    Q_OBJECT
public:
    using Guard = std::function<bool(Orientation)>;

    virtual QSizeF Size() const = 0;
    void SetAutoOrients(bool on) { autoOrients_ = on; }
    bool AutoOrients() const { return autoOrients_; }
    void SetOrientationGuard(Guard guard) { guard_ = std::move(guard); }
    Orientation Current() const { return current_; }
    // The device asks to turn; returns whether the turn happens.
    bool RequestTurn(Orientation to) {
        if (!autoOrients_ || (guard_ && !guard_(to))) return false;
        current_ = to;
        return true;
    }

signals:
    void Resized();

private:
    bool autoOrients_ = false;
    Guard guard_;
    Orientation current_ = Orientation::Landscape;
};

// A screen of a size set from outside: the desktop window or a test's offscreen view.
class ViewScreen : public Screen {
    Q_OBJECT
public:
    explicit ViewScreen(QSizeF size) : size_(size) {}
    QSizeF Size() const override { return size_; }
    void SetSize(QSizeF size) {
        if (size == size_) return;
        size_ = size;
        emit Resized();
    }

private:
    QSizeF size_;
};
