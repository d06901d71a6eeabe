/*
 * Runs the app's start-up in a test harness and checks which page and address it opens with, what
 * it leaves in the state and date files, and how the page and side panels are fitted to the
 * screen. Each test builds its own harness, puts any stored files in place, and only then starts
 * the app, because start-up reads those files to choose the first address. The table-driven tests
 * take their expectations from case structs. The single tests cover frame timing, storage
 * failures, resizing and turning.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "platform/Clip.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The state files before a start, and what the start must make of them.
struct StartCase {
    const char* name;
    std::optional<const char*> state;  // state.xml before, or missing
    std::optional<const char*> date;   // date.xml before, or missing
    // Written without the leading slash, which the test adds before comparing.
    const char* address;               // the first address
    // An empty optional here means the file must still not exist after the start, not that its
    // content is ignored.
    std::optional<const char*> stateAfter;
    std::optional<const char*> dateAfter;
};
// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// The day of the month, 26, is what the date files in the cases are measured against: "26" counts
// as today, while "25" or "abc" counts as a new day.
const QDateTime kDec26 = QDateTime(QDate(2026, 12, 26), QTime(9, 30));

class StartUpFiles : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpFiles, ChoosesTheFirstAddressAndRewritesFilesOnANewDay) {
    const StartCase& c = GetParam();
    Harness h(Harness::Options{{1024, 768}, kDec26, {}});
    if (c.state) h.Storage().WriteText(AppRoot::kStateFile, QString::fromUtf8(*c.state));
    if (c.date) h.Storage().WriteText(AppRoot::kDateFile, QString::fromUtf8(*c.date));
    h.Start();

    EXPECT_EQ(h.PageClass(), "Page01");
    EXPECT_EQ(h.AddressText(), QStringLiteral("/") + QString::fromUtf8(c.address));
    const auto state = h.Storage().ReadText(AppRoot::kStateFile);
    const auto date = h.Storage().ReadText(AppRoot::kDateFile);
    // This has to be an assertion that ends the test: if only one side held a value, the
    // dereference of the expected text below would be undefined.
    ASSERT_EQ(state.has_value(), c.stateAfter.has_value());
    if (state) {
        EXPECT_EQ(*state, QString::fromUtf8(*c.stateAfter));
    }
    ASSERT_EQ(date.has_value(), c.dateAfter.has_value());
    if (date) {
        EXPECT_EQ(*date, QString::fromUtf8(*c.dateAfter));
    }
}

// A stored state with every answer filled in and animate=false, so a case can tell whether the
// answers survived and whether the address turned animate back to true.
const char* kBoard = "animate=false&language=arabic&season=winter&autocorrect=true&audio=english&month=11&today=5";

// On the same day the address is the stored state with its first animate=false turned to true,
// while the file keeps false: "animate=false&language=french" opens
// page01?animate=true&language=french. On a new day the answers are dropped, so address and file
// both restart at animate=true and the date becomes 26. A state that is missing on the same day is
// not created.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFiles,
    ::testing::Values(
        StartCase{"FirstRun", std::nullopt, std::nullopt, "page01?animate=true", "animate=true", "26"},
        StartCase{"LaterDay", kBoard, "25", "page01?animate=true", "animate=true", "26"},
        StartCase{"SameDay", kBoard, "26",
                  "page01?animate=true&language=arabic&season=winter&autocorrect=true&audio=english&month=11&today=5",
                  kBoard, "26"},
        StartCase{"SameDayNumberAnotherMonthCountsAsSameDay", "animate=false&language=french", "26",
                  "page01?animate=true&language=french", "animate=false&language=french", "26"},
        StartCase{"SameDayWithoutStateFile", std::nullopt, "26", "page01?animate=true", std::nullopt, "26"},
        StartCase{"DateFileWithLetters", kBoard, "abc", "page01?animate=true", "animate=true", "26"},
        StartCase{"OnlyTheFirstAnimateFalseIsReplaced", "animate=false&x=animate=false", "26",
                  "page01?animate=true&x=animate=false", "animate=false&x=animate=false", "26"},
        StartCase{"StateWithoutAnimateIsKeptAsItIs", "language=english", "26", "page01?language=english",
                  "language=english", "26"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, NothingIsShownBeforeTheStoreInitialises) {
    Harness h;
    h.Root().Start();
    h.Advance(16);  // the first frame sets the surface up only
    EXPECT_EQ(h.Root().leftpane, nullptr);
    // Bounds the wait to five more frames, so a start that never builds the panels fails the
    // assertion below instead of hanging.
    int frames = 0;
    while (!h.Root().leftpane && frames++ < 5) h.Advance(16);
    // Start-up has run: the panels stand and the first address is held, but the store notifies
    // only on its first 10 ms tick, so no page is shown yet.
    ASSERT_NE(h.Root().leftpane, nullptr);
    EXPECT_EQ(h.Root().CurrentPage(), nullptr);
    EXPECT_EQ(h.AddressText(), "/page01?animate=true");
    EXPECT_TRUE(h.Storage().Exists(AppRoot::kDateFile));
    // Well past the store's first 10 ms tick, so its notification has arrived and the page is
    // shown.
    h.Advance(48);
    EXPECT_EQ(h.PageClass(), "Page01");
}

TEST(StartUp, AFailedDateWriteStillLeavesAFreshStateBehind) {
    // A day-old state whose date cannot be recorded: the state must already be fresh, so the next
    // start cannot bring the old answers back as today's.
    Harness h;
    h.Storage().WriteText(AppRoot::kStateFile, QString::fromUtf8(kBoard));
    // A directory of the same name makes opening the file for writing fail.
    QDir(h.Storage().Folder()).mkdir(AppRoot::kDateFile);  // a folder where the file should be
    h.Start();
    EXPECT_EQ(h.AddressText(), "/page01?animate=true");
    // A missing file reads as empty text here, so it fails the comparison instead of dereferencing
    // an empty optional.
    EXPECT_EQ(h.Storage().ReadText(AppRoot::kStateFile).value_or(""), "animate=true");
    EXPECT_FALSE(h.Traces().Lines().filter("date.xml").isEmpty());
}

TEST(StartUp, UnreadableStateReadsAsMissing) {
    Harness h;
    // The date must match today. Otherwise the new-day path would give the same address and the
    // unreadable state would not be what is tested.
    h.Storage().WriteText(AppRoot::kDateFile, "26");
    QDir(h.Storage().Folder()).mkdir(AppRoot::kStateFile);
    h.Start();
    EXPECT_EQ(h.AddressText(), "/page01?animate=true");
}

struct FitCase {
    const char* name;
    QSize screen;
    // Worked out from the screen as factor = height / 768, offset = (width - 1024 * factor) / 2,
    // left = offset - 243 * factor and right = offset + 990 * factor. For 1024 by 600 the factor
    // is 0.78125, the page is 800 wide and the offset is 112.
    double factor, offset, left, right;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ScreenFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitting, ScalesThePageToTheHeightBetweenThePanels) {
    const FitCase& c = GetParam();
    Harness h(Harness::Options{c.screen, kDec26, {}});
    h.Start();
    AppRoot& root = h.Root();
    EXPECT_DOUBLE_EQ(root.factor, c.factor);
    EXPECT_NEAR(root.PageOffset(), c.offset, 1e-9);
    EXPECT_NEAR(root.leftpane->X(), c.left, 1e-9);
    EXPECT_NEAR(root.rightpane->X(), c.right, 1e-9);
    EXPECT_DOUBLE_EQ(root.leftpane->Scale(), c.factor);
    ASSERT_NE(root.CurrentPage(), nullptr);
    EXPECT_NEAR(root.CurrentPage()->X(), c.offset, 1e-9);
    EXPECT_DOUBLE_EQ(root.CurrentPage()->Y(), 0);
    EXPECT_DOUBLE_EQ(root.CurrentPage()->Scale(), c.factor);
    EXPECT_FALSE(root.leftpane->MouseEnabled());
    EXPECT_FALSE(root.rightpane->MouseEnabled());
}

// Narrow gives a negative offset: the page is 64 wider than the screen and loses 32 on each side.
// MeasuredUpright expects the same numbers as Small, so a size reported upright must be fitted
// with its sides swapped.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenFitting,
    ::testing::Values(FitCase{"Exact", {1024, 768}, 1, 0, -243, 990},
                      FitCase{"Small", {1024, 600}, 0.78125, 112, -77.84375, 885.4375},
                      FitCase{"Narrow", {960, 768}, 1, -32, -275, 958},
                      FitCase{"MeasuredUpright", {600, 1024}, 0.78125, 112, -77.84375, 885.4375},
                      FitCase{"Desktop", {1280, 800}, 800.0 / 768, (1280 - 1024 * 800.0 / 768) / 2,
                              (1280 - 1024 * 800.0 / 768) / 2 - 243 * 800.0 / 768,
                              (1280 - 1024 * 800.0 / 768) / 2 + 990 * 800.0 / 768}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFitting, AResizedWindowIsFittedAgain) {
    Harness h(Harness::Options{{1280, 800}, kDec26, {}});
    h.Start();
    // No frame is advanced afterwards, so the new fit must be complete when this call returns.
    h.ScreenSurface().SetSize(QSizeF(1024, 600));
    EXPECT_DOUBLE_EQ(h.Root().factor, 0.78125);
    EXPECT_NEAR(h.Root().CurrentPage()->X(), 112, 1e-9);
    EXPECT_NEAR(h.Root().leftpane->X(), -77.84375, 1e-9);
    EXPECT_NEAR(h.Root().rightpane->X(), 885.4375, 1e-9);
}

TEST(Orientation, OnlyTheTwoLandscapeWaysAreAccepted) {
    Harness h;
    h.Start();
    Screen& s = h.ScreenSurface();
    EXPECT_TRUE(s.AutoOrients());
    EXPECT_FALSE(s.RequestTurn(Orientation::Portrait));
    EXPECT_FALSE(s.RequestTurn(Orientation::PortraitFlipped));
    EXPECT_TRUE(s.RequestTurn(Orientation::LandscapeFlipped));
    EXPECT_EQ(s.Current(), Orientation::LandscapeFlipped);
    // Asked for while the screen is flipped, so this is a real turn back and not a request for the
    // current way.
    EXPECT_TRUE(s.RequestTurn(Orientation::Landscape));
}

}  // namespace

TEST(StartUp, StartingAtOnceShowsTheFirstPageBeforeAnyFrame) {
    // The app's own start-up: the same steps in the same order, without waiting for frames, so
    // that the first frame drawn is already the first page.
    Harness h;
    // Marks the stored state as today's; with another day the french answer would be dropped from
    // the address.
    h.Storage().WriteText(AppRoot::kDateFile, "26");
    h.Storage().WriteText(AppRoot::kStateFile, "animate=false&language=french");
    h.Root().StartNow();
    ASSERT_NE(h.Root().leftpane, nullptr);
    EXPECT_EQ(h.PageClass(), "Page01");
    EXPECT_EQ(h.AddressText(), "/page01?animate=true&language=french");
    EXPECT_EQ(h.Storage().ReadText(AppRoot::kDateFile).value_or(""), "26");
}
