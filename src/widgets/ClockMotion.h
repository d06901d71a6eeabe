#pragma once

#include <QTime>

class Clip;

// What the small clock and the clock page share: the hands' angles from the time, set on a
// one-second tick, and the pendulum's swing, one step of its phase on every displayed frame.
namespace ClockMotion {

inline constexpr int kTickMs = 1000;

// Angles in degrees, clockwise from twelve, for hours 0-23 and minutes and seconds 0-59. The
// hour hand goes round twice a day and moves on with the minutes; no full turn is taken off.
double SecondAngle(int seconds);
double MinuteAngle(int minutes);
double HourAngle(int hours, int minutes);

// Turns the clock's hands "second_mc" (where it has one), "minute_mc" and "hour_mc" to the
// time; art whose hands are drawn turned gives that turn as the offset.
void SetHands(Clip& clock, QTime time, double handOffset = 0);

// The pendulum's phase one displayed frame on, and the offset from its rest place at a phase,
// for a swing of this many units either side.
double NextPhase(double phase);
double SwingOffset(double swing, double phase);

}  // namespace ClockMotion
