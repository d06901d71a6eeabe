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
double HourAngle(int hours, int minutes) { return hours / 24.0 * 720 + minutes / 60.0 * 360 / 12; }

void SetHands(Clip& clock, QTime time, double handOffset) {
    if (Clip* hand = clock.Child(QStringLiteral("second_mc"))) hand->setRotation(SecondAngle(time.second()) + handOffset);
    if (Clip* hand = clock.Child(QStringLiteral("minute_mc"))) hand->setRotation(MinuteAngle(time.minute()) + handOffset);
    if (Clip* hand = clock.Child(QStringLiteral("hour_mc")))
        hand->setRotation(HourAngle(time.hour(), time.minute()) + handOffset);
}

double NextPhase(double phase) { return std::fmod(phase + kPhaseStep, kPhaseWrap); }
double SwingOffset(double swing, double phase) { return swing * std::sin(phase); }

}  // namespace ClockMotion
