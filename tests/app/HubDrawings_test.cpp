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

// The drawings of the page a child comes back to most are kept while the walk goes through pages
// seen once: coming back to the board after the walk draws nothing anew, though the pages walked
// through since it was last seen take more room than the cache holds. At a large tablet's size.
TEST(HubDrawings, TheBoardIsOnlyBlittedAfterAWalkThroughEveryQuestionAndTool) {
    Harness::Options options;
    options.screen = QSize(2560, 1600);
    Harness h(options);
    h.Start();
    const PictureCache& cache = Harness::Assets().Pictures();
    const qint64 startDrawn = cache.Drawn();
    for (const Step& s : kWalk) {
        h.Tap(s.x, s.y);
        h.Advance(1500);
        ASSERT_EQ(h.Address().PathNames().value(0), QString::fromLatin1(s.page)) << h.AddressText().toStdString();
        h.Shot();
    }
    // More was drawn on the walk than the cache now holds: it had to make room on the way.
    ASSERT_GT(cache.Drawn() - startDrawn, cache.Count()) << "the walk fitted the cache whole";
    const qint64 drawn = cache.Drawn();
    h.Tap(155, 327);  // the calendar
    h.Advance(1500);
    ASSERT_EQ(h.Address().PathNames().value(0), "page02") << h.AddressText().toStdString();
    h.Shot();
    EXPECT_EQ(cache.Drawn(), drawn) << "the board was drawn again";
}

}  // namespace
