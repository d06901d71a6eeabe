/*
 * Drives Tweener::To, Retarget and KillTweensOf on one Clip under a virtual clock, and checks
 * values and completion calls at chosen moments. The fixture owns the clip; a test starts tweens
 * on it, moves time with Advance or Frames, then reads the clip back. Completion lambdas capture
 * the test's locals by reference, so tweens must advance within the test body that started them.
 * Checks near a duration leave a margin of frames, as a tween may start a frame late.
 */
#include "VirtualTime.h"
#include "platform/Clip.h"
#include "platform/Tweener.h"

#include <QVariantAnimation>
#include <memory>

namespace {

using P = Tweener::Property;

// Picks the getter that matches a property, so that one parameterised body can check X, Y and
// Alpha alike.
double Read(const Clip& c, P p) {
    switch (p) {
    case P::X: return c.X();
    case P::Y: return c.Y();
    case P::Alpha: return c.Alpha();
    }
    // Reached only by a value outside the three cases; it gives every path a return value.
    return 0;
}

class PlatformTweener : public VirtualTime {
protected:
    // Members outlive TearDown, so without this reset the clip would be destroyed only after the
    // base had torn down its clock.
    void TearDown() override {
        clip.reset();
        VirtualTime::TearDown();
    }

    std::unique_ptr<Clip> clip = std::make_unique<Clip>();
};

struct GlideCase {
    const char* name;
    P property;
    double end;
    double seconds;
};
// GoogleTest finds this overload by its name and prints the case's label in failures instead of
// its raw bytes.
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class PlatformTweenerGlide : public PlatformTweener, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(PlatformTweenerGlide, ReachesItsEndAtItsDurationAndCompletesOnce) {
    const GlideCase& c = GetParam();
    const double start = Read(*clip, c.property);
    int completions = 0;
    Tweener::To(clip.get(), c.property, c.end, c.seconds, [&] {
        ++completions;
        EXPECT_DOUBLE_EQ(Read(*clip, c.property), c.end) << "the end value is set before the completion call";
    });
    const int ms = int(c.seconds * 1000);
    // Stops two frames short of the end: the 0.3 s case gives ms = 300, so the clock stands at 300
    // minus two frames.
    Advance(ms - 2 * kFrameMs);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tweener::IsTweening(clip.get()));
    const double between = Read(*clip, c.property);
    // Distances from the start make the check work in either direction: XLeft must have covered
    // more than 0 and less than 120 on its way to -120.
    EXPECT_GT(std::abs(between - start), 0);
    EXPECT_LT(std::abs(between - start), std::abs(c.end - start));

    // Two frames short plus three lands one frame past the duration, which leaves room for a late
    // start.
    Advance(3 * kFrameMs);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(Read(*clip, c.property), c.end);
    EXPECT_FALSE(Tweener::IsTweening(clip.get()));
    Advance(1000);
    EXPECT_EQ(completions, 1);
}

// The lambda turns each label into a test name suffix, so labels must be unique and hold only
// characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformTweenerGlide,
                         ::testing::Values(GlideCase{"XRight", P::X, 300, 0.3}, GlideCase{"XLeft", P::X, -120, 0.5},
                                           GlideCase{"Y", P::Y, 640, 1.0}, GlideCase{"FadeOut", P::Alpha, 0, 0.5},
                                           GlideCase{"HalfFade", P::Alpha, 0.5, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTweener, AFadeIsLinear) {
    Tweener::To(clip.get(), P::Alpha, 0, 1.0);
    const qint64 start = Now();
    Advance(496);
    // Allow one frame of start-up latency.
    const double expected = 1.0 - double(Now() - start) / 1000;
    // With 496 ms elapsed the expected alpha is 0.504; the tolerance of 0.02 equals 20 ms of this
    // one-second fade.
    EXPECT_NEAR(clip->Alpha(), expected, 0.02);
}

TEST_F(PlatformTweener, KillTweensOfStopsWhereItIsWithoutCompletion) {
    int completions = 0;
    Tweener::To(clip.get(), P::X, 500, 0.5, [&] { ++completions; });
    Tweener::To(clip.get(), P::Alpha, 0, 0.5, [&] { ++completions; });
    Advance(200);
    Tweener::KillTweensOf(clip.get());
    EXPECT_FALSE(Tweener::IsTweening(clip.get()));
    // Read after the kill and compared a second later, well past both durations, so a tween that
    // still ran would show.
    const double x = clip->X();
    const double alpha = clip->Alpha();
    Advance(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(clip->X(), x);
    EXPECT_DOUBLE_EQ(clip->Alpha(), alpha);

    // A tween started after the kill runs normally.
    Tweener::To(clip.get(), P::X, 0, 0.1, [&] { ++completions; });
    Advance(200);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(clip->X(), 0);
}

TEST_F(PlatformTweener, TweensOfTwoPropertiesRunSideBySide) {
    std::vector<QString> done;
    Tweener::To(clip.get(), P::X, 200, 0.3, [&] { done.push_back("x"); });
    Tweener::To(clip.get(), P::Alpha, 0, 0.5, [&] { done.push_back("alpha"); });
    Advance(160);
    EXPECT_GT(clip->X(), 0);
    EXPECT_LT(clip->Alpha(), 1);
    // Brings the total to 760 ms, past both ends; the order in the list follows the durations, 300
    // ms before 500 ms.
    Advance(600);
    EXPECT_EQ(done, (std::vector<QString>{"x", "alpha"}));
    EXPECT_DOUBLE_EQ(clip->X(), 200);
    EXPECT_DOUBLE_EQ(clip->Alpha(), 0);
}

TEST_F(PlatformTweener, ASecondTweenOfOneClipDoesNotCancelTheFirst) {
    int first = 0;
    int second = 0;
    Tweener::To(clip.get(), P::X, 100, 0.6, [&] { ++first; });
    Advance(100);
    // Starts at 100 ms and is due at 300 ms, while the first is due at 600 ms. Both aim at 100, so
    // the final X doesn't depend on which one writes last.
    Tweener::To(clip.get(), P::X, 100, 0.2, [&] { ++second; });
    Advance(800);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_DOUBLE_EQ(clip->X(), 100);
}

TEST_F(PlatformTweener, ATweenOfADeletedClipNeverCallsBack) {
    int completions = 0;
    // Raw pointers, since the test ends each life itself: one at once by delete, the other by
    // deleteLater, which waits for the event loop.
    auto* deleted = new Clip;
    auto* deletedLater = new Clip;  // as the router retires pages
    for (Clip* c : {deleted, deletedLater}) {
        Tweener::To(c, P::X, 100, 0.2, [&] { ++completions; });
        Tweener::To(c, P::Alpha, 0, 0.2, [&] { ++completions; });
    }
    Tweener::To(clip.get(), P::X, 100, 1.0);  // keeps the clock running
    Advance(50);
    delete deleted;
    deletedLater->deleteLater();
    // Reaches 550 ms, past the 200 ms tweens but still inside the one-second tween on the
    // fixture's clip.
    Advance(500);
    EXPECT_EQ(completions, 0);
}

TEST_F(PlatformTweener, AZeroSecondTweenCompletesOnceAtItsEnd) {
    int completions = 0;
    Tweener::To(clip.get(), P::X, 42, 0, [&] { ++completions; });
    Advance(50);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(clip->X(), 42);
}

TEST_F(PlatformTweener, ACompletionMayStartTheNextTween) {
    int completions = 0;
    Tweener::To(clip.get(), P::X, 100, 0.2, [&] {
        ++completions;
        // Started from inside the first tween's completion call. X ends at 0, where it also began,
        // so the count of 2 is what proves that both tweens ran.
        Tweener::To(clip.get(), P::X, 0, 0.2, [&] { ++completions; });
    });
    Advance(600);
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(clip->X(), 0);
}

TEST_F(PlatformTweener, ARetargetedGlideEndsAtTheNewEndOnTimeAndCompletesOnce) {
    int completions = 0;
    double xAtCompletion = 0;
    Tweener::To(clip.get(), P::X, 300, 0.3, [&] {
        ++completions;
        xAtCompletion = clip->X();
    });
    Tweener::To(clip.get(), P::Alpha, 0.5, 0.3);
    Advance(144);
    const double before = clip->X();
    // An ASSERT, because the turn checked below means nothing unless X has already moved towards
    // 300.
    ASSERT_GT(before, 0);
    EXPECT_TRUE(Tweener::Retarget(clip.get(), P::X, -200));
    EXPECT_DOUBLE_EQ(clip->X(), before) << "re-aiming makes no jump";
    Advance(kFrameMs);
    EXPECT_LT(clip->X(), before) << "it turns towards the new end at once";
    // Time now stands at 144 + one frame + (156 - two frames), one frame before 300 ms. The next
    // two frames cross the original end; a retarget that restarted the duration would not complete
    // until about 444 ms.
    Advance(300 - 144 - 2 * kFrameMs);
    EXPECT_EQ(completions, 0);
    Advance(2 * kFrameMs);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(xAtCompletion, -200);
    EXPECT_DOUBLE_EQ(clip->Alpha(), 0.5) << "other properties run on unchanged";
    Advance(500);
    EXPECT_EQ(completions, 1);
}

TEST_F(PlatformTweener, RetargetFindsNothingToAimWhenNoTweenOfThatPropertyRuns) {
    int completions = 0;
    EXPECT_FALSE(Tweener::Retarget(clip.get(), P::X, 50));
    Tweener::To(clip.get(), P::Y, 100, 0.2, [&] { ++completions; });
    // A running tween of Y is no match for X: both the clip and the property have to fit.
    EXPECT_FALSE(Tweener::Retarget(clip.get(), P::X, 50));
    Advance(300);
    EXPECT_FALSE(Tweener::Retarget(clip.get(), P::Y, 0)) << "a finished tween is not aimed again";
    // Runs from 100 back to 0 and is killed after 50 of its 200 ms. Y must therefore rest strictly
    // between the two, and completions stays at the 1 from the first tween.
    Tweener::To(clip.get(), P::Y, 0, 0.2, [&] { ++completions; });
    Advance(50);
    Tweener::KillTweensOf(clip.get());
    EXPECT_FALSE(Tweener::Retarget(clip.get(), P::Y, 300)) << "nor a killed one";
    Advance(300);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(clip->X(), 0);
    EXPECT_LT(clip->Y(), 100);
    EXPECT_GT(clip->Y(), 0);
}

TEST_F(PlatformTweener, OnlyItsOwnTweensCountWhateverOtherAnimationsOfTheClipAreCalled) {
    // Another animation of the clip, named as the tweener once named its tweens.
    auto* other = new QVariantAnimation(clip.get());
    other->setObjectName(QStringLiteral("tween"));
    // Ten seconds outlasts the test, so a state other than Running would mean that something
    // stopped it.
    other->setDuration(10000);
    other->setStartValue(0.0);
    other->setEndValue(1.0);
    other->start();
    Frames(2);
    EXPECT_FALSE(Tweener::IsTweening(clip.get()));
    EXPECT_FALSE(Tweener::Retarget(clip.get(), P::X, 50));
    Tweener::KillTweensOf(clip.get());
    EXPECT_EQ(other->state(), QAbstractAnimation::Running);

    // A tween of the clip counts, whatever its name is.
    Tweener::To(clip.get(), P::X, 100, 0.5);
    // Renames every child but the other animation, so a lookup by object name would now miss the
    // tween.
    for (QObject* child : clip->children())
        if (child != other) child->setObjectName(QStringLiteral("renamed"));
    Frames(2);
    EXPECT_TRUE(Tweener::IsTweening(clip.get()));
    EXPECT_TRUE(Tweener::Retarget(clip.get(), P::X, 50));
    Tweener::KillTweensOf(clip.get());
    EXPECT_FALSE(Tweener::IsTweening(clip.get()));
    EXPECT_EQ(other->state(), QAbstractAnimation::Running);
    other->stop();
}

}  // namespace
