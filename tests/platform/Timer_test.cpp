/*
 * Checks timers, frame tickers and tweens against a virtual clock that the tests move on
 * themselves, by milliseconds with Advance or by frames with Frames. Callbacks count into local
 * variables, and the tests compare the counts with the number of whole periods that fit into the
 * time advanced. The parameterised test also checks when each tick came; the others cover
 * stopping, restarting, idle spells and the work of a tree of clips.
 */
#include "VirtualTime.h"
#include "platform/Clip.h"
#include "platform/FrameTicker.h"
#include "platform/Timer.h"
#include "platform/Tweener.h"

#include <QElapsedTimer>
#include <vector>

namespace {

// Qt's animation clock adds the real milliseconds between its start and the driver's.
constexpr int kJitterMs = 3;

struct TimerCase {
    const char* name;
    int periodMs;
    int count;  // 0: for ever
    int runMs;
    // Whole periods that end within runMs, capped by count: 1050 / 100 gives 10, while 1000 / 50
    // would give 20 but a count of 3 ends it at 3.
    int ticks;
    int completions;
};
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class PlatformTimer : public VirtualTime, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(PlatformTimer, TicksEveryPeriodAndCompletesOnceAfterItsCount) {
    const TimerCase& c = GetParam();
    QObject owner;
    Timer timer(&owner, c.periodMs, c.count);
    std::vector<qint64> tickTimes;
    int completions = 0;
    timer.OnTick([&] { tickTimes.push_back(Now()); });
    timer.OnComplete([&] {
        ++completions;
        EXPECT_EQ(int(tickTimes.size()), c.count) << "completion comes after the last tick";
    });
    const qint64 start = Now();
    timer.Start();
    Advance(c.runMs);

    ASSERT_EQ(int(tickTimes.size()), c.ticks);
    EXPECT_EQ(completions, c.completions);
    // Each tick falls in the frame in which its period ends, or the next: Qt starts the clock
    // of a new animation one event-loop turn late.
    for (size_t i = 0; i < tickTimes.size(); ++i) {
        // Due times are counted from the start, not from the tick before, so lateness may not add
        // up: with a period of 100 the third tick (i = 2) is due at start + 300.
        const qint64 due = start + qint64(i + 1) * c.periodMs;
        EXPECT_GE(tickTimes[i], due - kJitterMs) << "tick " << i;
        EXPECT_LT(tickTimes[i], due + 2 * kFrameMs + kJitterMs) << "tick " << i;
    }
    EXPECT_EQ(timer.Running(), c.completions == 0);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformTimer,
                         ::testing::Values(TimerCase{"ForeverEvery100", 100, 0, 1050, 10, 0},
                                           TimerCase{"ThreeTimes", 50, 3, 1000, 3, 1},
                                           TimerCase{"FiveTimesCutShort", 100, 5, 250, 2, 0},
                                           TimerCase{"OnceAMinuteForever", 60000, 0, 61000, 1, 0},
                                           TimerCase{"OnceAMinuteOnce", 60000, 1, 61000, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlatformTiming : public VirtualTime {};

TEST_F(PlatformTiming, ATimerFasterThanTheFramesLosesNoTick) {
    QObject owner;
    Timer timer(&owner, 5);
    int ticks = 0;
    timer.OnTick([&] { ++ticks; });
    timer.Start();
    while (ticks == 0) Frames(1);
    // Counting begins after the first ticks, which leaves the late start of the clock out of the
    // sum. The 160 ms that follow hold 32 periods of 5 ms, and a frame longer than a period has to
    // deliver several ticks.
    const int before = ticks;
    Advance(160);
    EXPECT_EQ(ticks - before, 32);
}

TEST_F(PlatformTiming, StopEndsTicksAndCompletion) {
    QObject owner;
    Timer endless(&owner, 100);
    Timer counted(&owner, 100, 5);
    int ticks = 0;
    int completions = 0;
    for (Timer* t : {&endless, &counted}) {
        t->OnTick([&] { ++ticks; });
        t->OnComplete([&] { ++completions; });
        t->Start();
    }
    Advance(250);
    endless.Stop();
    counted.Stop();
    Advance(1000);
    // Two periods of 100 ms end within 250 ms for each of the two timers; the second spell would
    // show ticks that came after Stop.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(endless.Running());
    EXPECT_FALSE(counted.Running());
}

TEST_F(PlatformTiming, ATickMayStopItsOwnTimer) {
    QObject owner;
    Timer timer(&owner, 100, 3);
    int ticks = 0;
    int completions = 0;
    timer.OnTick([&] {
        // The third tick is also the last of the count, so completion would be next: Stop called
        // inside the callback must still prevent it.
        if (++ticks == 3) timer.Stop();
    });
    timer.OnComplete([&] { ++completions; });
    timer.Start();
    Advance(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completions, 0) << "stopped from code: no completion";
}

TEST_F(PlatformTiming, StartAgainBeginsTheCountAfresh) {
    QObject owner;
    Timer timer(&owner, 100, 2);
    int ticks = 0;
    int completions = 0;
    timer.OnTick([&] { ++ticks; });
    timer.OnComplete([&] { ++completions; });
    timer.Start();
    Advance(150);
    // Starting again at 150 drops the half-run period as well as the count: ticks come at about
    // 100, 250 and 350. At 300 two ticks have come, but only one in the new run, so completion
    // waits for the third.
    timer.Start();
    Advance(150);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completions, 0);
    Advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completions, 1);
}

// Qt stops its animation clock when nothing runs and restarts it with the next animation;
// the time since the last one must not be counted again.
TEST_F(PlatformTiming, WorkStartedAfterAnIdleSpellRunsOnTime) {
    QObject owner;
    Timer first(&owner, 100, 1);
    first.Start();
    Advance(2000);
    ASSERT_FALSE(first.Running());

    Timer later(&owner, 100, 3);
    int ticks = 0;
    later.OnTick([&] { ++ticks; });
    later.Start();
    Clip clip;
    Tweener::To(&clip, Tweener::Property::X, 100, 1.0);
    Advance(150);
    // The first timer ended after about 100 ms of the 2000. If the idle rest were counted again,
    // all three ticks would have come and the one-second tween would be over.
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(clip.X(), 100);
    EXPECT_TRUE(Tweener::IsTweening(&clip));
}

TEST_F(PlatformTiming, AMinuteOfVirtualTimeTakesNoRealMinute) {
    QObject owner;
    Timer timer(&owner, 60000, 0);
    int ticks = 0;
    timer.OnTick([&] { ++ticks; });
    QElapsedTimer real;
    real.start();
    timer.Start();
    Advance(61000);
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(real.elapsed(), 5000);
}

TEST_F(PlatformTiming, AFrameTickerCallsOncePerFrameUntilStopped) {
    QObject owner;
    int frames = 0;
    FrameTicker ticker(&owner, [&] { ++frames; });
    ticker.Start();
    Frames(1);
    // The first frame may or may not call the ticker, so the exact count of one call per frame is
    // taken from here.
    const int afterStart = frames;
    EXPECT_LE(afterStart, 1);
    Frames(10);
    EXPECT_EQ(frames, afterStart + 10);
    ticker.Stop();
    Frames(10);
    EXPECT_EQ(frames, afterStart + 10);
}

// StopRepeatingWork reaches timers and tickers of the clip and of all clips below it, but
// counted timers run out, and work of clips outside the subtree goes on.
TEST_F(PlatformTiming, StopRepeatingWorkStopsOnlyRepeatingWorkBelowTheClip) {
    Clip root;
    auto* page = new Clip;
    auto* tile = new Clip;
    root.AddChild(page);
    page->AddChild(tile);

    struct Counts {
        int ticks = 0;
        int completions = 0;
    };
    auto watch = [](Timer* t, Counts& n) {
        // The capture refers to the caller's Counts, not to the parameter, so the callback stays
        // valid after watch returns.
        t->OnTick([&n] { ++n.ticks; });
        t->OnComplete([&n] { ++n.completions; });
        t->Start();
    };
    Counts pageForever, tileForever, tileCounted, rootForever;
    watch(new Timer(page, 100), pageForever);
    watch(new Timer(tile, 100), tileForever);
    watch(new Timer(tile, 100, 5), tileCounted);
    watch(new Timer(&root, 100), rootForever);
    int tileFrames = 0;
    (new FrameTicker(tile, [&] { ++tileFrames; }))->Start();

    Advance(250);
    page->StopRepeatingWork();
    const int framesAtStop = tileFrames;
    Advance(1000);

    EXPECT_EQ(pageForever.ticks, 2);
    EXPECT_EQ(tileForever.ticks, 2);
    EXPECT_EQ(tileFrames, framesAtStop);
    // Without this, a ticker that never ran would pass the check above.
    EXPECT_GT(framesAtStop, 0);
    // Two of these ticks come before the stop and three after it.
    EXPECT_EQ(tileCounted.ticks, 5);
    EXPECT_EQ(tileCounted.completions, 1);
    // 250 + 1000 ms hold twelve whole periods of 100 ms.
    EXPECT_EQ(rootForever.ticks, 12);
}

}  // namespace
