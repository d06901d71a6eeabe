#include "Harness.h"
#include "app/AppRoot.h"
#include "platform/AssetLibrary.h"

#include <gtest/gtest.h>

namespace {

// A child's walk: from the home menu to the day board, through every question and the clock and
// back to the board after each, then back to the home menu and through its tools. Taps at design
// coordinates, as on the screen.
struct Step {
    const char* page;  // the page the tap leads to
    double x, y;
};
constexpr double kBackX = 84, kBackY = 48;
const Step kWalk[] = {
    {"page01b", 780, 679},  // Confirm on the settings
    {"page02", 155, 327},   // the calendar
    {"numberpage", 300, 202},    {"page02", kBackX, kBackY}, {"monthpage", 490, 203},
    {"page02", kBackX, kBackY},  {"yearpage", 692, 205},     {"page02", kBackX, kBackY},
    {"yesterdaypage", 297, 386}, {"page02", kBackX, kBackY}, {"todaypage", 517, 386},
    {"page02", kBackX, kBackY},  {"tomorrowpage", 737, 386}, {"page02", kBackX, kBackY},
    {"activitypage", 309, 577},  {"page02", kBackX, kBackY}, {"meteopage", 520, 577},
    {"page02", kBackX, kBackY},  {"seasonpage", 730, 577},   {"page02", kBackX, kBackY},
    {"clock", 122, 569},         {"page02", kBackX, kBackY}, {"page01b", kBackX, kBackY},
    {"game1page", 869, 327},     {"page01b", kBackX, kBackY}, {"planer", 393, 327},
    {"page01b", 88, 708},        {"notepad", 631, 327},      {"page01b", 88, 64},
};

// The walk at a large tablet's size, each step checked on the page it leads to.
class HubDrawings : public testing::Test {
protected:
    static Harness::Options Large() {
        Harness::Options options;
        options.screen = QSize(2560, 1600);
        return options;
    }
    void SetUp() override { h.Start(); }
    void Go(const Step& s) {
        h.Tap(s.x, s.y);
        h.Advance(1500);
        ASSERT_EQ(h.Address().PathNames().value(0), QString::fromLatin1(s.page)) << h.AddressText().toStdString();
        h.Shot();
    }
    // The walk from one of its steps on; it ends on the home menu, where a second walk goes on
    // from the step after the settings' Confirm.
    void Walk(size_t from = 0) {
        for (size_t i = from; i < std::size(kWalk) && !HasFatalFailure(); ++i) Go(kWalk[i]);
    }

    Harness h{Large()};
    const PictureCache& cache = Harness::Assets().Pictures();
};

// The drawings of the page a child comes back to most are kept while the walk goes through pages
// seen once: coming back to the board after the walk draws nothing anew, though the pages walked
// through since it was last seen take more room than the cache holds.
TEST_F(HubDrawings, TheBoardIsOnlyBlittedAfterAWalkThroughEveryQuestionAndTool) {
    // Drawn anew or unpacked, from what an earlier walk in this process left packed.
    const auto made = [&] { return cache.Drawn() + cache.Unpacked(); };
    const qint64 startMade = made();
    ASSERT_NO_FATAL_FAILURE(Walk());
    // More was made on the walk than the cache now holds: it had to make room on the way.
    ASSERT_GT(made() - startMade, cache.Count()) << "the walk fitted the cache whole";
    const qint64 madeBefore = made();
    ASSERT_NO_FATAL_FAILURE(Go({"page02", 155, 327}));  // the calendar
    EXPECT_EQ(made(), madeBefore) << "the board was drawn or unpacked again";
}

// The drawings the cache drops on a walk are kept packed: a second walk unpacks what it shows
// again and draws nothing anew, within the packed drawings' own room.
TEST_F(HubDrawings, ASecondWalkUnpacksWhatTheFirstDropped) {
    ASSERT_NO_FATAL_FAILURE(Walk());
    const qint64 drawn = cache.Drawn();
    const qint64 unpacked = cache.Unpacked();
    ASSERT_GT(cache.PackedCount(), 0);
    EXPECT_LE(cache.PackedUsed(), 8 * 1024 * 1024) << "a walk's drawings pack to a few megabytes";
    ASSERT_NO_FATAL_FAILURE(Walk(1));
    // Only the clocks' hands, turned to a time that has moved on, are drawn anew.
    const qint64 drawnAgain = cache.Drawn() - drawn, unpackedAgain = cache.Unpacked() - unpacked;
    EXPECT_GT(unpackedAgain, 100);
    EXPECT_LT(drawnAgain * 10, unpackedAgain) << drawnAgain << " drawn anew, " << unpackedAgain << " unpacked";
}

}  // namespace
