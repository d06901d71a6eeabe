#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "widgets/Horloge.h"

#include <QAbstractAnimation>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct HandCase {
    int hours, minutes;
    double minute, hour;
};
// Angles as set, before a full turn is taken off: 15:30 draws the hour hand at 92.4.
const HandCase kHands[] = {
    {15, 30, 167.4, 452.4}, {0, 0, -12.6, -12.6}, {12, 0, -12.6, 347.4}, {23, 59, 341.4, 706.9}, {9, 5, 17.4, 259.9},
};

TEST(Horloge, HandAnglesCarryTheArtsOffset) {
    for (const HandCase& c : kHands) {
        EXPECT_NEAR(Horloge::MinuteAngle(c.minutes), c.minute, 1e-9) << c.hours << ":" << c.minutes;
        EXPECT_NEAR(Horloge::HourAngle(c.hours, c.minutes), c.hour, 1e-9) << c.hours << ":" << c.minutes;
    }
}

// A clock placed on the shown page, as a host's art would place it.
class SmallClock : public ::testing::Test {
protected:
    void SetUp() override {
        h.Start();
        h.Clock().Set(QDateTime(QDate(2026, 12, 26), QTime(15, 30, 0)));
        clock = new Horloge(h.Svc());
        clock->SetPosition(400, 300);
        h.Root().CurrentPage()->AddChild(clock);
    }
    Clip* Part(const char* name) const { return clock->Child(QString::fromLatin1(name)); }

    Harness h;
    Horloge* clock = nullptr;
};

TEST_F(SmallClock, StartsOneFrameAfterItIsFirstShownThenTicksEverySecond) {
    const double artMinute = Part("minute_mc")->rotation();
    h.Advance(16);  // the first frame it is shown on
    EXPECT_DOUBLE_EQ(Part("minute_mc")->rotation(), artMinute);
    h.Advance(16);
    EXPECT_NEAR(Part("minute_mc")->rotation(), 167.4, 1e-9);
    EXPECT_NEAR(Part("hour_mc")->rotation(), 452.4, 1e-9);
    // A change of the device clock shows at the next tick, at most a second later.
    h.Clock().Set(QDateTime(QDate(2026, 12, 26), QTime(0, 0, 0)));
    h.Advance(960);
    EXPECT_NEAR(Part("minute_mc")->rotation(), 167.4, 1e-9);
    h.Advance(48);
    EXPECT_NEAR(Part("minute_mc")->rotation(), -12.6, 1e-9);
    EXPECT_NEAR(Part("hour_mc")->rotation(), -12.6, 1e-9);
}

TEST_F(SmallClock, ThePendulumSwingsThreeUnitsAndFallsBackToTheCentreAfter3600Frames) {
    h.Advance(32);
    const double centre = clock->xpendulum;
    EXPECT_DOUBLE_EQ(Part("pendule")->X(), centre);
    double counter = 0;
    double most = 0;
    for (int frame = 1; frame <= 3601; ++frame) {
        h.Advance(16);
        counter = std::fmod(counter + 0.1, 360);
        const double offset = Part("pendule")->X() - centre;
        ASSERT_NEAR(offset, 3 * std::sin(counter), 1e-6) << frame;
        most = std::max(most, std::abs(offset));
        if (frame == 1) {
            EXPECT_GT(offset, 0);  // it sets out towards greater x
        } else if (frame == 3599) {
            EXPECT_NEAR(offset, 2.95, 0.02);
        } else if (frame == 3601) {
            EXPECT_LT(std::abs(offset), 0.35);
        }
    }
    EXPECT_LE(most, 3);
    EXPECT_GT(most, 2.99);
}

TEST_F(SmallClock, ItsWorkEndsWithItsPageAndATapAnywhereOnItIsATapOnTheClock) {
    h.Advance(32);
    Clip* target = nullptr;
    clock->SetHandler(PointerType::Tap, [&](PointerEvent& e) { target = e.Target(); });
    // On the pendulum, a hand, the face.
    for (const char* part : {"pendule", "hour_mc", "minute_mc"}) {
        target = nullptr;
        const QPointF p = Part(part)->mapToScene(Part(part)->OwnBounds().center());
        h.PressStage(p);
        h.ReleaseStage(p);
        EXPECT_EQ(target, clock) << part;
    }

    // Once its page is replaced, its second tick and its swing are over.
    h.Address().Set("page01?animate=false");
    const QList<QAbstractAnimation*> work = clock->findChildren<QAbstractAnimation*>();
    EXPECT_FALSE(work.isEmpty());
    for (const QAbstractAnimation* a : work) EXPECT_EQ(a->state(), QAbstractAnimation::Stopped);
}

}  // namespace
