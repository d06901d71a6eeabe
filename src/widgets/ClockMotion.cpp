/*
 * Works out the angles of a clock's hands from a time, sets them on the clock's child clips and
 * steps a pendulum's phase into a sine offset; no state is kept here, so the caller holds the
 * phase between frames.
 */
#include "ClockMotion.h"

#include "platform/Clip.h"

#include <cmath>

namespace ClockMotion {

namespace {

constexpr double kDegreesPerStep = 6;  // a minute, or a second, of the dial
constexpr double kPhaseStep = 0.1;
constexpr double kPhaseWrap = 360;

}  // namespace

double SecondAngle(int seconds) { return kDegreesPerStep * seconds; }
double MinuteAngle(int minutes) { return kDegreesPerStep * minutes; }
// The 24.0 and 60.0 keep the divisions fractional. 18:30 gives 540 + 15 = 555 degrees.
double HourAngle(int hours, int minutes) { return hours / 24.0 * 720 + minutes / 60.0 * 360 / 12; }

void SetHands(Clip& clock, QTime time, double handOffset) {
    const auto turn = [&clock](const char* name, double angle) {
        if (Clip* hand = clock.Child(QString::fromLatin1(name))) {
            hand->SetTurning(true);
            hand->setRotation(angle);
        }
    };
    turn("second_mc", SecondAngle(time.second()) + handOffset);
    turn("minute_mc", MinuteAngle(time.minute()) + handOffset);
    turn("hour_mc", HourAngle(time.hour(), time.minute()) + handOffset);
}

double NextPhase(double phase) { return std::fmod(phase + kPhaseStep, kPhaseWrap); }
double SwingOffset(double swing, double phase) { return swing * std::sin(phase); }

}  // namespace ClockMotion
