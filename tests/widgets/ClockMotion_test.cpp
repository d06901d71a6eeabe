/*
 * Checks the arithmetic that turns a time into clock hand angles and a pendulum phase into a
 * sideways offset, first as plain functions and then on clips. The last test runs the whole app,
 * reads the hands of the small clock, taps it and compares them with the hands of the page that
 * opens.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "platform/Clip.h"
#include "widgets/ClockMotion.h"
#include "widgets/Horloge.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct AngleCase {
    QTime time;
    double second, minute, hour;
};
// Angles are not reduced to one turn, and the hour hand creeps with the minutes: 9:05 gives 9 * 30
// + 5 / 2 = 272.5 and 12:00 gives 360, not 0.
const AngleCase kAngles[] = {
    {QTime(0, 0, 0), 0, 0, 0},           {QTime(9, 5, 30), 180, 30, 272.5},  {QTime(12, 0, 0), 0, 0, 360},
    {QTime(15, 30, 15), 90, 180, 465},   {QTime(23, 59, 59), 354, 354, 719.5},
};

TEST(ClockMotion, HandsGoRoundOnceAMinuteOnceAnHourAndTwiceADay) {
    for (const AngleCase& c : kAngles) {
        SCOPED_TRACE(c.time.toString().toStdString());
        EXPECT_DOUBLE_EQ(ClockMotion::SecondAngle(c.time.second()), c.second);
        EXPECT_DOUBLE_EQ(ClockMotion::MinuteAngle(c.time.minute()), c.minute);
        EXPECT_DOUBLE_EQ(ClockMotion::HourAngle(c.time.hour(), c.time.minute()), c.hour);
    }
}

// The clock here has no second hand: SetHands must pass over the missing one and not create it.
TEST(ClockMotion, SetHandsTurnsTheHandsTheClockHasByTheArtsOffset) {
    Clip clock;
    for (const char* name : {"minute_mc", "hour_mc"}) {
        auto* hand = new Clip;
        hand->SetName(QString::fromLatin1(name));
        clock.AddChild(hand);
    }
    ClockMotion::SetHands(clock, QTime(15, 30, 15), -12.6);
    EXPECT_DOUBLE_EQ(clock.Child("minute_mc")->rotation(), 180 - 12.6);
    EXPECT_DOUBLE_EQ(clock.Child("hour_mc")->rotation(), 465 - 12.6);
    EXPECT_EQ(clock.Child("second_mc"), nullptr);
}

TEST(ClockMotion, ThePendulumStepsATenthOfItsPhaseAFrameAndWrapsAt360) {
    double phase = 0;
    for (int i = 0; i < 10; ++i) phase = ClockMotion::NextPhase(phase);
    EXPECT_NEAR(phase, 1.0, 1e-9);
    // 359.95 + 0.1 = 360.05, which wraps to 0.05.
    EXPECT_NEAR(ClockMotion::NextPhase(359.95), 0.05, 1e-9);
    EXPECT_DOUBLE_EQ(ClockMotion::SwingOffset(5, 0), 0);
    EXPECT_NEAR(ClockMotion::SwingOffset(3, M_PI / 2), 3, 1e-12);
}

// The small clock on the board and the clock page read the same time with the same hands, the
// small clock's drawn with its art's turn.
TEST(ClockMotion, TheSmallClockAndTheClockPageShowOneTime) {
    Harness h(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 26), QTime(15, 42, 7)), {}});
    h.Start();
    h.Address().Set("page02?language=english&audio=english&season=fall");
    h.Advance(100);  // the small clock starts on its second displayed frame
    // Read before the tap, since the tap replaces the page that holds the small clock. At 42
    // minutes and 7 seconds there is ample time before the minute changes between the two
    // readings.
    const double smallMinute = h.Find("horloge/minute_mc")->rotation();
    const double smallHour = h.Find("horloge/hour_mc")->rotation();
    h.TapClip("horloge");
    ASSERT_EQ(h.PageClass(), "WatchPage");
    EXPECT_NEAR(smallMinute - h.Find("minute_mc")->rotation(), Horloge::kHandOffset, 1e-9);
    EXPECT_NEAR(smallHour - h.Find("hour_mc")->rotation(), Horloge::kHandOffset, 1e-9);
    EXPECT_NEAR(h.Find("minute_mc")->rotation(), ClockMotion::MinuteAngle(42), 1e-9);
}

}  // namespace
