/*
 * Opens the clock page on a simulated device and checks its hands, time text, pendulum, season
 * layers, ticking sound and way back. A test sets an address on a Harness, moves time with
 * Clock().Set and Advance, then reads the page's clips, the recorded sounds or the address. Tests
 * that loop over a table open a new Harness for each row, so no row inherits state from the one
 * before. The last two tests build their own Harness at 1280 by 800 and compare whole pictures
 * exactly.
 */
#include "Harness.h"
#include "PaintWatch.h"
#include "app/AppRoot.h"
#include "pages/start/WatchPage.h"
#include "platform/StageView.h"
#include "platform/SwingLayer.h"

#include <QBackingStore>
#include <QCoreApplication>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

class ClockPage : public ::testing::Test {
protected:
    // Order matters: the clock is set again after Start so the page opens at exactly now, and the
    // sounds are cleared before the address is set, so the first recorded event belongs to the
    // page. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value. The returned page belongs to the current Harness, and the next Open
    // invalidates it.
    WatchPage* Open(const QString& address, QDateTime now = QDateTime(QDate(2026, 12, 26), QTime(9, 5, 30))) {
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(Harness::Options{{1024, 768}, now, {}});
        h->Start();
        h->Clock().Set(now);
        h->Sounds().Clear();
        h->Address().Set(address);
        auto* page = dynamic_cast<WatchPage*>(h->Root().CurrentPage());
        EXPECT_NE(page, nullptr);
        return page;
    }
    double Angle(WatchPage* p, const char* hand) const { return p->Child(QString::fromLatin1(hand))->rotation(); }

    std::unique_ptr<Harness> h;
};

// Angles are in degrees. A second or a minute is worth 6, an hour 30 plus half a degree per
// minute: 09:05 gives 9 * 30 + 5 * 0.5 = 272.5. The minute hand ignores the seconds, so 09:05:30
// stays at 30. The hour angle is not reduced to one turn, so 23:59 gives 719.5.
struct TimeCase {
    QTime time;
    const char* text;
    double second, minute, hour;
};
const TimeCase kTimes[] = {
    {QTime(9, 5, 30), "09:05", 180, 30, 272.5},
    {QTime(23, 59, 0), "23:59", 0, 354, 719.5},
    {QTime(0, 0, 0), "00:00", 0, 0, 0},
    {QTime(13, 7, 59), "13:07", 354, 42, 393.5},
};

TEST_F(ClockPage, ShowsTheTimeAsTextAndHandsWithoutOffset) {
    for (const TimeCase& c : kTimes) {
        SCOPED_TRACE(c.text);
        WatchPage* p = Open("clock?language=english&season=winter", QDateTime(QDate(2026, 12, 26), c.time));
        EXPECT_EQ(p->ShownTime(), c.text);
        EXPECT_DOUBLE_EQ(Angle(p, "second_mc"), c.second);
        EXPECT_DOUBLE_EQ(Angle(p, "minute_mc"), c.minute);
        EXPECT_DOUBLE_EQ(Angle(p, "hour_mc"), c.hour);
        EXPECT_FALSE(p->Child("title")->Visible());
    }
}

TEST_F(ClockPage, TicksEverySecondFromOpeningNotOnTheClocksSecond) {
    WatchPage* p = Open("clock?", QDateTime(QDate(2026, 12, 26), QTime(10, 0, 0, 600)));
    EXPECT_DOUBLE_EQ(Angle(p, "second_mc"), 0);
    // 992 and the next 16 add up to 1008 ms, so the first tick, due 1000 ms after opening, falls
    // in the second step.
    h->Advance(992);  // the device clock has passed 10:00:01, the page has not ticked yet
    EXPECT_DOUBLE_EQ(Angle(p, "second_mc"), 0);
    h->Advance(16);
    EXPECT_DOUBLE_EQ(Angle(p, "second_mc"), 6);
    // The hands and text follow the device clock rather than a count of ticks: after a jump, the
    // next tick shows the new time.
    h->Clock().Set(QDateTime(QDate(2026, 12, 26), QTime(23, 59, 0)));
    h->Advance(1000);
    EXPECT_EQ(p->ShownTime(), "23:59");
}

TEST_F(ClockPage, ThePendulumAndTheTimeSwingTogetherFiveUnitsEitherSide) {
    WatchPage* p = Open("clock?season=fall");
    Clip* pendule = p->Child("pendule");
    Clip* time = p->Child("time");
    const double pc = p->xpendulum, tc = p->xtime;
    EXPECT_DOUBLE_EQ(pendule->X(), pc);
    double counter = 0;
    // The counter grows by 0.1 a frame and wraps at 360, yet the sine takes it as radians, so the
    // swing jumps at the wrap. Frame 3599 has 359.9, which gives about 4.91; frame 3601 is just
    // past the wrap at about 0.1, which gives about 0.5. Rounding may put the wrap itself on frame
    // 3600 or 3601, and the last check holds either way.
    for (int frame = 1; frame <= 3601; ++frame) {
        h->Advance(16);
        counter = std::fmod(counter + 0.1, 360);
        ASSERT_NEAR(pendule->X() - pc, 5 * std::sin(counter), 1e-6) << frame;
        ASSERT_DOUBLE_EQ(time->X() - tc, pendule->X() - pc) << frame;
        if (frame == 3599) {
            EXPECT_NEAR(pendule->X() - pc, 4.92, 0.03);
        }
    }
    EXPECT_LT(std::abs(pendule->X() - pc), 0.6);  // back near the centre
}

struct SeasonCase {
    const char* season;
    const char* shown;  // "" none
};
// A season must match a layer name exactly: "autumn" names none of the four, so all of them must
// stay hidden.
const SeasonCase kSeasons[] = {{"fall", "fall"}, {"winter", "winter"}, {"spring", "spring"},
                               {"summer", "summer"}, {"autumn", ""}, {"", ""}};

TEST_F(ClockPage, ShowsTheBackgroundLayerTheSeasonNames) {
    for (const SeasonCase& c : kSeasons) {
        SCOPED_TRACE(c.season);
        WatchPage* p = Open(QStringLiteral("clock?language=french&season=") + c.season);
        for (const char* layer : {"fall", "winter", "spring", "summer"})
            EXPECT_EQ(p->Find(QStringLiteral("background/") + layer)->Visible(), QString(layer) == c.shown) << layer;
    }
}

struct BackCase {
    const char* from;
    const char* to;
};
// The query must survive as text, not as parsed pairs: the repeated month, the order and the
// valueless x all stay. An address without a question mark still gains one on the way back.
const BackCase kBacks[] = {
    {"clock?language=english&season=winter", "/page02?language=english&season=winter"},
    {"clock?month=1&language=arabic&month=3&x=", "/page02?month=1&language=arabic&month=3&x="},
    {"clock?", "/page02?"},
    {"clock", "/page02?"},
};

TEST_F(ClockPage, TicksInALoopUntilBackTakesTheQueryUnchangedToTheBoard) {
    for (const BackCase& c : kBacks) {
        SCOPED_TRACE(c.from);
        Open(c.from);
        ASSERT_EQ(h->Sounds().Events().size(), 1u);
        // A copy, so the event stays valid while later sounds are added to the list.
        const auto tick = h->Sounds().Events()[0];
        EXPECT_EQ(tick.name, "ClockSound");
        EXPECT_DOUBLE_EQ(tick.volume, 0.1);
        EXPECT_EQ(tick.loops, std::numeric_limits<int>::max());
        h->Advance(3000);
        h->TapClip("back");
        EXPECT_EQ(h->AddressText(), c.to);
        EXPECT_EQ(h->PageClass(), "Page02");
        // At least two, since the board may add sounds of its own. The stop must be the second
        // event, which also shows that three seconds of ticking recorded nothing further.
        ASSERT_GE(h->Sounds().Events().size(), 2u);
        EXPECT_TRUE(h->Sounds().Events()[1].stop);
        EXPECT_EQ(h->Sounds().Events()[1].name, "ClockSound");
    }
}

TEST_F(ClockPage, BackWorksWhenNoTickingCouldStart) {
    WatchPage* p = Open("clock?season=spring");
    // Stands in for a sound that never started: back must not depend on the channel being there.
    p->soundchannel.reset();
    h->TapClip("back");
    EXPECT_EQ(h->AddressText(), "/page02?season=spring");
}

TEST_F(ClockPage, TheDayChangeWatchLeavesItAlone) {
    Open("clock?season=spring", QDateTime(QDate(2026, 12, 26), QTime(23, 59, 30)));
    // Three minutes from 23:59:30 carry the page well past midnight.
    h->Advance(3 * 60000);
    EXPECT_EQ(h->PageClass(), "WatchPage");
    EXPECT_FALSE(h->Root().isopen);
}

// The time swings with the pendulum and keeps its drawing while it swings: a new minute must
// show as a page that never showed the old one shows it, at a screen size between whole pixels.
TEST_F(ClockPage, ANewMinuteIsDrawnAsAFreshPageDrawsIt) {
    const QDateTime start(QDate(2026, 12, 26), QTime(9, 5, 58));
    // Both runs take the same clock and frame steps, so the pendulum stands at the same place in
    // each. The only difference is the Shot at 09:05, which makes the page draw the old minute
    // first.
    auto shotAfterMinute = [&](bool shownBefore) {
        h.reset();
        h = std::make_unique<Harness>(Harness::Options{{1280, 800}, start, {}});
        h->Start();
        h->Clock().Set(start);
        h->Address().Set("clock?language=english&season=winter");
        auto* page = dynamic_cast<WatchPage*>(h->Root().CurrentPage());
        EXPECT_NE(page, nullptr);
        if (shownBefore) {
            h->Shot();
            EXPECT_EQ(page->ShownTime(), "09:05");
        }
        h->Clock().Set(start.addSecs(3));
        h->Advance(3000);
        EXPECT_EQ(page->ShownTime(), "09:06");
        return h->Shot();
    };
    const QImage seenBefore = shotAfterMinute(true);
    const QImage fresh = shotAfterMinute(false);
    ASSERT_EQ(seenBefore.size(), fresh.size());
    EXPECT_TRUE(seenBefore == fresh);
}

// Left alone in a window at a size between whole pixels, the clock page paints only what
// changes: every frame shows what a fresh drawing of the view shows (no trail of a hand, of the
// pendulum or of the time, across a new minute), and a tick of the second hand paints round
// the hand, not round the square its art lays the hand in.
TEST_F(ClockPage, LeftAloneInAWindowEveryFrameShowsAFreshDrawingAndATickPaintsRoundTheHand) {
    const QSize screen(1280, 800);
    const QDateTime start(QDate(2026, 12, 26), QTime(9, 5, 56));
    h.reset();
    h = std::make_unique<Harness>(Harness::Options{screen, start, {}});
    h->Start();
    h->Clock().Set(start);
    h->Address().Set("clock?language=english&season=fall");
    auto* page = dynamic_cast<WatchPage*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    // The view shows a scene owned by the Harness; as a local it is destroyed before the fixture
    // lets the Harness go.
    StageView view(h->StageScene(), h->ScreenSurface());
    view.resize(screen);
    view.show();
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    // Delivers pending paints, then copies the picture the window has built up from partial
    // repaints. Yields a null image if the backing store is not a QImage, which the ASSERT below
    // turns into a failure. RGB32 on both sides leaves alpha out of the comparison.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        QPaintDevice* device = view.backingStore() ? view.backingStore()->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) return QImage();
        return static_cast<QImage*>(device)->copy(QRect(QPoint(), screen)).convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_FALSE(shown().isNull()) << "the window keeps no picture of its own";
    SwingLayer* swing = nullptr;
    for (QGraphicsItem* item : h->StageScene().items())
        if (auto* layer = dynamic_cast<SwingLayer*>(item)) swing = layer;
    ASSERT_TRUE(swing && swing->Holds());
    const QRect swingBox = view.mapFromScene(swing->sceneBoundingRect()).boundingRect().adjusted(-3, -3, 3, 3);
    const Clip* second = page->Child("second_mc");
    // The hand's square in window pixels: a width of 96 units becomes 96 * 800 / 768 = 100 pixels,
    // so the square is 10000 and a tick must paint less than 2500.
    const double square = std::pow(second->OwnBounds().width() * screen.height() / 768.0, 2);

    int ticks = 0;
    // 360 frames of 16 ms make 5760 ms, enough for five ticks; the fourth reaches 09:06:00, so the
    // new minute is covered too.
    for (int frame = 1; frame <= 6 * 60; ++frame) {
        const double before = second->rotation();
        h->Clock().Set(start.addMSecs(frame * 16));
        // Drops what earlier frames and the full repaint in fresh() may have recorded, so that
        // only this frame's painting is measured.
        watch.Clear();
        h->Advance(16);
        const QImage now = shown();
        if (second->rotation() != before) {
            ++ticks;
            // What the tick painted beside the swing's own box.
            qint64 area = 0;
            // The rectangles of a QRegion do not overlap, so their areas can simply be added.
            for (const QRect& r : watch.drawn - QRegion(swingBox)) area += qint64(r.width()) * r.height();
            EXPECT_LT(area, square / 4) << "the tick to " << second->rotation() << " degrees";
        }
        // Tick frames are compared as well as every twentieth. The window's picture accumulates,
        // so a trail left between checks still shows at the next one unless it has been painted
        // over.
        if (frame % 20 == 0 || second->rotation() != before) {
            ASSERT_TRUE(now == fresh()) << "frame " << frame;
        }
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(page->ShownTime(), "09:06");
}

}  // namespace
