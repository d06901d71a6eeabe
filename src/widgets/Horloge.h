#pragma once

#include "platform/Clip.h"
#include "platform/Services.h"

#include <QDateTime>

class FrameTicker;
class SwingLayer;
class Timer;

// The small analogue clock of the day board and the question pages: hour and minute hands from
// the device clock, set again every second, and a pendulum that swings on every displayed frame.
// It starts by itself one displayed frame after it was first shown; the host calls nothing.
//
// The host installs it in the place of its art's child "horloge" in its constructor,
//   Install(QStringLiteral("horloge"), new Horloge(services));
// and wires the tap itself, e.g. in Initialize:
//   Child(QStringLiteral("horloge"))->SetHandler(PointerType::Tap, [this](PointerEvent&) { Clock(); });
// The clock's parts take no input of their own, so a tap anywhere on it reaches that handler.
class Horloge : public Clip {
    Q_OBJECT
public:
    // Both hands are drawn turned by this much, so that with it they read true.
    static constexpr double kHandOffset = -12.6;
    // How far the pendulum swings either side of its start, in the clock's units.
    static constexpr double kSwing = 3;

    explicit Horloge(Services& services);

    // The hand angles in degrees, clockwise, for hours 0-23 and minutes 0-59.
    static double MinuteAngle(int minutes);
    static double HourAngle(int hours, int minutes);

    // The start call (next displayed frame after the first shown one), the 1 s tick and the
    // per-frame swing.
    void Initialize();
    void onTick();
    void MovePendule();

    QDateTime date;
    double xpendulum = 0;
    double counter = 0;

private:
    void SetHands();

    Services& services_;
    FrameTicker* starter_ = nullptr;
    Timer* timer_ = nullptr;
    FrameTicker* swing_ = nullptr;
    SwingLayer* swingLayer_ = nullptr;
    bool shown_ = false;
};
