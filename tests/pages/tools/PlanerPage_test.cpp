/*
 * Drives the planner page through a test harness: a month board of day cells, and an editor that
 * keeps a picture and a note for one day. A test usually queues files in the fixture, calls Open,
 * taps clips by their path, then looks at the page, the storage, the sounds and the traces. Queued
 * files and the choice of codec are read while Open runs, so they must be set before it. The page
 * belongs to the harness, and each Open replaces both. Pictures are judged by single pixels, which
 * holds because the entries are one flat colour and the fixtures have known places.
 */
#include "DeferredImageCodec.h"
#include "Fixtures.h"
#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/tools/PlannerEntry.h"
#include "pages/tools/PlanerPage.h"
#include "platform/AssetLibrary.h"
#include "platform/BitmapClip.h"
#include "platform/FilledRect.h"
#include "platform/ImageCodec.h"
#include "platform/TextField.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Display language and narration differ on purpose, so a test can tell which of the two the page
// follows.
const QString kQuery = QStringLiteral("animate=false&language=french&audio=english&season=fall&autocorrect=true");

// Dereferences the result unchecked, so callers must pass a day that exists in some year. 29
// February counts as one, because a planner day carries no year.
PlannerDay Day(int month, int day) { return *PlannerDay::Of(month, day); }

// Tests share their setup through the members below: queued files and the deferred switch go in,
// the harness and the page come out.
class Planner : public ::testing::Test {
protected:
    // Builds a fresh harness and goes to the planner by its address. Any clip or page pointer kept
    // from an earlier call is dead afterwards, so tests that open in a loop look their clips up
    // again.
    PlanerPage* Open(const QString& query = kQuery, QDate today = QDate(2026, 12, 26)) {
        // Assigning the new harness alone would construct it while the old one still lived; the
        // reset forces the old one to go first.
        h.reset();  // one animation driver at a time
        Harness::Options options;
        options.now = QDateTime(today, QTime(10, 0));
        // Read once here, so setting the switch after Open has no effect on the running page.
        options.images = deferred ? &codec : nullptr;
        h = std::make_unique<Harness>(options);
        h->Start();
        // Must come before the address is set: the page looks for its thumbnails as it opens. The
        // queue is not emptied, so a second Open writes the same files again unless the test
        // clears it.
        for (const auto& [name, bytes] : stored) h->Storage().Write(name, bytes);
        // Drops whatever the start page played, so that the list of played sounds covers the
        // planner alone.
        h->Sounds().Clear();
        h->Address().Set(QStringLiteral("planer?") + query);
        page = dynamic_cast<PlanerPage*>(h->Root().CurrentPage());
        // An ASSERT cannot stand in a function that returns a value, so a wrong page is reported
        // here and the null pointer still goes back to the test.
        EXPECT_NE(page, nullptr);
        h->Advance(16);
        // Tests that count new sounds start from here, after the page has opened.
        h->Sounds().TakeNew();
        return page;
    }
    // An entry stored before the page opens: a picture of one colour and a thumbnail.
    void StoreEntry(PlannerDay day, QColor colour, const QString& note, QSize size = QSize(477, 441)) {
        // Nothing reaches storage yet: the files wait in the queue for the next Open. The default
        // size is that of the picture area, so such a picture is shown without scaling and its far
        // corner can be checked too.
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(colour);
        QImage thumb(PlannerEntry::kThumbnailSize, QImage::Format_RGB32);
        thumb.fill(colour);
        stored.push_back({PlannerEntry::PictureFile(day), ImageCodec::EncodePng(picture)});
        stored.push_back({PlannerEntry::ThumbnailFile(day), ImageCodec::EncodePng(thumb)});
        stored.push_back({PlannerEntry::NoteFile(day), note.toUtf8()});
    }
    // The step of 16 ms after the tap lets work put off to the next frame happen. Tests that must
    // see the state before that step call TapClip themselves.
    void Tap(const QString& path) {
        h->TapClip(path);
        h->Advance(16);
    }
    // Takes any cell number, including 32 to 35, which are no days at all.
    void TapDay(int day) { Tap(QStringLiteral("s%1").arg(day)); }
    void TapEditor(const char* button) { Tap(QStringLiteral("itemadder/itemdialog/") + QLatin1String(button)); }
    // Takes the sounds out as it reads them, so a second call returns just what was played in
    // between.
    QStringList NewSounds() {
        QStringList names;
        for (const auto& e : h->Sounds().TakeNew()) names << e.name;
        return names;
    }
    // Gives 0 when no month is visible and -1 when two or more are. With months 1 and 2 both
    // visible, shown becomes 1, then -1, and stays -1 whatever follows, so a board that forgets to
    // hide the old month cannot pass for a correct one.
    int ShownMonth() const {
        int shown = 0;
        for (int m = 1; m <= 12; ++m)
            if (h->Find(QStringLiteral("month%1").arg(m))->Visible()) shown = shown ? -1 : m;
        return shown;
    }
    // The days whose thumbnail holder is on the page with its thumbnail decoded.
    QList<int> ThumbnailsShown() const {
        QList<int> days;
        // Holders that are empty, off the page or still without an image are skipped. The day is
        // read from the name, thumb14 giving 14, and the result keeps the order of itemarray, on
        // which the list comparisons depend.
        for (const auto& holder : page->itemarray)
            if (holder && holder->ParentClip() == page && !holder->Image().isNull())
                days << holder->Name().mid(5).toInt();
        return days;
    }
    TextField* Note() const { return page->writetext; }
    // Coordinates are pixels of the 477 x 441 picture area, not of the page.
    QColor AreaAt(int x, int y) const { return page->PictureArea().pixelColor(x, y); }
    // Samples every seventh pixel both ways, 63 rows of 69 points, which keeps the check quick and
    // still finds a drawn picture. An image without pixels counts as clear.
    bool AreaClear() const {
        const QImage& a = page->PictureArea();
        for (int y = 0; y < a.height(); y += 7)
            for (int x = 0; x < a.width(); x += 7)
                if (a.pixelColor(x, y).alpha() != 0) return false;
        return true;
    }
    // The planner's files in storage.
    QStringList Files() const {
        // Sorted by name, so expected lists give the picture, the thumbnail and then the note for
        // a day: the dot sorts before the underscore and p before s.
        return QDir(h->Storage().Folder()).entryList({"p_*", "s_*"}, QDir::Files, QDir::Name);
    }

    // File names and contents for the next Open to write, in this order.
    std::vector<std::pair<QString, QByteArray>> stored;
    bool deferred = false;
    // Declared before the harness, which holds a pointer to it: members are destroyed in reverse
    // order, so the codec outlives its user.
    DeferredImageCodec codec;
    std::unique_ptr<Harness> h;
    // Not owned; it points into the harness's tree of pages and is renewed by each Open.
    PlanerPage* page = nullptr;
};

// --- The month board ---

TEST_F(Planner, OpensOnJanuaryWithTheEditorHiddenAndSpeaksNothing) {
    // Three different months, one of them on a leap day, show that the board starts on January and
    // not on the month of the clock.
    for (QDate today : {QDate(2026, 12, 26), QDate(2027, 6, 1), QDate(2028, 2, 29)}) {
        Open(kQuery, today);
        EXPECT_EQ(page->currentmonth, 1);
        // -1 stands for no day chosen.
        EXPECT_EQ(page->currentday, -1);
        EXPECT_EQ(ShownMonth(), 1);
        EXPECT_FALSE(page->EditorOpen());
        EXPECT_TRUE(h->Sounds().Played().isEmpty());
        EXPECT_TRUE(page->DefersDayChange());
    }
}

// One run of taps on one arrow, starting from January.
struct PagingCase {
    const char* name;
    const char* language;
    const char* audio;
    const char* arrow;
    int taps;
    int month;
    const char* sound;  // the last name spoken; "" for none
};

// Uses WithParamInterface because Planner is already a Test; TestWithParam would bring in a second
// Test base.
class Paging : public Planner, public ::testing::WithParamInterface<PagingCase> {};

// The sounds are collected tap by tap, so the test checks that each run spoke as many names as it
// had taps, and that the last one is the month it ended on.
TEST_P(Paging, StepsThroughTheMonthsInARingSpeakingTheDisplayLanguage) {
    const PagingCase& c = GetParam();
    Open(QStringLiteral("language=%1&audio=%2&season=fall").arg(QLatin1String(c.language), QLatin1String(c.audio)));
    QStringList spoken;
    for (int i = 0; i < c.taps; ++i) {
        Tap(QString::fromLatin1(c.arrow));
        spoken += NewSounds();
    }
    EXPECT_EQ(page->currentmonth, c.month);
    EXPECT_EQ(ShownMonth(), c.month);
    // An empty name means the arrows are not wired for that language: the month must stay and
    // nothing may be spoken.
    if (*c.sound) {
        ASSERT_EQ(spoken.size(), c.taps);
        EXPECT_EQ(spoken.last(), QString::fromLatin1(c.sound));
    } else {
        EXPECT_TRUE(spoken.isEmpty());
    }
    EXPECT_TRUE(h->Sounds().Missing().isEmpty()) << h->Sounds().Missing().join(' ').toStdString();
}

// Arabic and Lebanese read from right to left, so next goes back: three taps from January pass
// December and November and end on October. Twelve taps come round to January in either direction.
// Several rows give a narration language other than the display language, and the expected prefix
// follows the display.
INSTANTIATE_TEST_SUITE_P(
    Arrows, Paging,
    ::testing::Values(PagingCase{"FrenchNext", "french", "french", "next", 1, 2, "FR_February"},
                      PagingCase{"FrenchPreviousOnJanuary", "french", "french", "previous", 1, 12, "FR_December"},
                      PagingCase{"EnglishRoundTheYear", "english", "french", "next", 12, 1, "EN_January"},
                      PagingCase{"EnglishNotTheNarration", "english", "french", "next", 2, 3, "EN_March"},
                      PagingCase{"ArabicNextGoesBack", "arabic", "arabic", "next", 1, 12, "AR_December"},
                      PagingCase{"ArabicPreviousGoesOn", "arabic", "english", "previous", 1, 2, "AR_February"},
                      PagingCase{"ArabicJanuary", "arabic", "arabic", "next", 12, 1, "AR_Janvier"},
                      PagingCase{"ArabicMarch", "arabic", "arabic", "previous", 2, 3, "AR_Mars"},
                      PagingCase{"LebaneseNextGoesBack", "lebanese", "french", "next", 3, 10, "LB_October"},
                      PagingCase{"LebanesePreviousGoesOn", "lebanese", "lebanese", "previous", 1, 2, "LB_February"},
                      PagingCase{"UnknownLanguageWiresNeither", "klingon", "french", "next", 2, 1, ""},
                      PagingCase{"UnknownLanguagePrevious", "", "french", "previous", 1, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Twelve steps round the ring visit all twelve months whichever way the language turns, so each
// name is asked for once.
TEST_F(Planner, EveryMonthNameIsSpokenInEveryLanguage) {
    for (const char* language : {"french", "english", "arabic", "lebanese"}) {
        Open(QStringLiteral("language=%1&season=fall").arg(QLatin1String(language)));
        for (int i = 0; i < 12; ++i) Tap(QStringLiteral("next"));
        EXPECT_EQ(NewSounds().size(), 12) << language;
        EXPECT_TRUE(h->Sounds().Missing().isEmpty()) << h->Sounds().Missing().join(' ').toStdString();
    }
}

// The expected frame of the month titles, and that of the day numbers.
struct FrameCase {
    const char* language;
    int title;
    int number;
};

class BoardFrames : public Planner, public ::testing::WithParamInterface<FrameCase> {};

// All twelve titles are checked though one month is visible: the hidden ones must already be in
// the right language when paging reveals them.
TEST_P(BoardFrames, TitlesFollowTheLanguageAndDayNumbersItsDigits) {
    Open(QStringLiteral("language=%1&season=fall").arg(QLatin1String(GetParam().language)));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(h->Find(QStringLiteral("month%1").arg(m))->CurrentFrame(), GetParam().title);
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(h->Find(QStringLiteral("d%1").arg(d))->CurrentFrame(), GetParam().number);
    // The grid lies on top of the cells, so if it took the mouse no tap would reach a day.
    EXPECT_EQ(h->Find("grid")->MouseEnabled(), false);
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardFrames,
                         ::testing::Values(FrameCase{"french", 1, 1}, FrameCase{"english", 2, 1},
                                           FrameCase{"arabic", 3, 2}, FrameCase{"lebanese", 4, 2}),
                         [](const auto& info) { return std::string(info.param.language); });

// A season the page does not know falls back to frame 1, the same as spring.
TEST_F(Planner, TheMapShowsTheSeasonsFrame) {
    const std::pair<const char*, int> cases[] = {{"spring", 1}, {"summer", 2}, {"fall", 3}, {"winter", 4}, {"monsoon", 1}};
    for (const auto& [season, frame] : cases) {
        Open(QStringLiteral("language=french&season=%1").arg(QLatin1String(season)));
        EXPECT_EQ(h->Find("map")->CurrentFrame(), frame) << season;
    }
}

struct FebruaryCase {
    int year;
    bool leap;
};

class FebruaryBoard : public Planner, public ::testing::WithParamInterface<FebruaryCase> {};

// The entry for 29 February is stored whatever the year, so the ordinary years test that it is
// hidden and not deleted.
TEST_P(FebruaryBoard, HasItsTwentyNinthDayInLeapYearsOfTheDeviceClock) {
    StoreEntry(Day(2, 29), Qt::red, QStringLiteral("leap"));
    Open(kQuery, QDate(GetParam().year, 12, 26));
    Tap("next");
    h->Advance(16);
    EXPECT_EQ(h->Find("d28")->Visible(), true);
    EXPECT_EQ(h->Find("d29")->Visible(), GetParam().leap);
    EXPECT_FALSE(h->Find("d30")->Visible());
    EXPECT_FALSE(h->Find("d31")->Visible());
    // The entry of 29 February stays in storage and shows only in a leap year.
    EXPECT_EQ(ThumbnailsShown(), GetParam().leap ? QList<int>{29} : QList<int>{});
    // The 29th comes last because in a leap year it opens the editor over the board; tapped first,
    // it would leave the taps on the 30th and 31st proving nothing.
    for (int day : {30, 31, 29}) TapDay(day);
    EXPECT_EQ(page->EditorOpen(), GetParam().leap);
    EXPECT_EQ(page->currentday, GetParam().leap ? 29 : -1);
    EXPECT_TRUE(h->Storage().Exists("p_2_29.png"));
}

// The two century years cover the exception to the rule of four: 2000 divides by 400 and is leap,
// 2100 does not and is ordinary.
INSTANTIATE_TEST_SUITE_P(Years, FebruaryBoard,
                         ::testing::Values(FebruaryCase{2000, true}, FebruaryCase{2016, true},
                                           FebruaryCase{2017, false}, FebruaryCase{2100, false}),
                         [](const auto& info) { return "Y" + std::to_string(info.param.year); });

// February is shown first in 2027, then the clock passes into 2028 while the page stays open.
// Going to March and back lays February out again, and a leap year remembered from the opening
// would still hide the 29th.
TEST_F(Planner, TheLeapYearIsReadAgainAtEveryPaging) {
    Open(kQuery, QDate(2027, 12, 31));
    Tap("next");
    EXPECT_FALSE(h->Find("d29")->Visible());
    h->Clock().Set(QDateTime(QDate(2028, 1, 1), QTime(0, 0, 5)));
    Tap("next");
    Tap("previous");
    EXPECT_TRUE(h->Find("d29")->Visible());
}

TEST_F(Planner, ADayPastTheMonthsEndDoesNothingUntilAMonthHasIt) {
    Open();
    // Three steps from January reach April, which has 30 days.
    for (int i = 0; i < 3; ++i) Tap("next");
    ASSERT_EQ(page->currentmonth, 4);
    TapDay(31);
    EXPECT_FALSE(page->EditorOpen());
    // May, June and back to May: the cell is wired again and again, and opens once.
    Tap("next");
    Tap("next");
    Tap("previous");
    TapDay(31);
    EXPECT_TRUE(page->EditorOpen());
    EXPECT_EQ(page->currentday, 31);
    EXPECT_EQ(Note()->Text(), PlanerPage::kPlaceholder);
}

// The board has 35 cells and no month has more than 31 days, so s32 to s35 belong to no date.
TEST_F(Planner, TheFourSpareCellsNeverReact) {
    Open();
    for (int cell = 32; cell <= 35; ++cell) {
        TapDay(cell);
        EXPECT_FALSE(page->EditorOpen()) << cell;
    }
}

TEST_F(Planner, ThumbnailsShowOnTheirDaysUnderTheirCellAndNumberAndComeBackAfterPaging) {
    StoreEntry(Day(1, 3), Qt::red, "a");
    StoreEntry(Day(1, 20), Qt::blue, "b");
    StoreEntry(Day(2, 14), Qt::green, "c");
    // A note and a picture without a thumbnail: the cell stays empty.
    StoreEntry(Day(1, 9), Qt::yellow, "d");
    // Removes the thumbnail alone, leaving the picture and the note of the 9th in the queue.
    stored.erase(std::remove_if(stored.begin(), stored.end(),
                                [](const auto& f) { return f.first == QLatin1String("p_1_9_thumb.png"); }),
                 stored.end());
    Open();
    EXPECT_EQ(ThumbnailsShown(), (QList<int>{3, 20}));
    // Children are listed from the bottom up, so a smaller index means lying underneath:
    // thumbnail, then cell, then number, with the grid last and on top.
    const auto children = page->ChildClips();
    for (const auto& holder : page->itemarray) {
        const int day = holder->Name().mid(5).toInt();
        const Clip* cell = page->Child(QStringLiteral("s%1").arg(day));
        EXPECT_EQ(holder->pos(), cell->pos());
        EXPECT_LT(children.indexOf(holder), children.indexOf(cell));
        EXPECT_LT(children.indexOf(cell), children.indexOf(page->Child(QStringLiteral("d%1").arg(day))));
    }
    EXPECT_EQ(children.last()->Name(), "grid");
    EXPECT_EQ(h->Find("thumb3")->Bounds().size(), QSizeF(106, 98));

    Tap("next");
    EXPECT_EQ(ThumbnailsShown(), QList<int>{14});
    Tap("next");
    EXPECT_EQ(ThumbnailsShown(), QList<int>{});
    // Two steps back from March return to January, whose thumbnails must have been put on the page
    // again.
    Tap("previous");
    Tap("previous");
    EXPECT_EQ(ThumbnailsShown(), (QList<int>{3, 20}));
    // The entry without a thumbnail still opens.
    TapDay(9);
    EXPECT_EQ(Note()->Text(), "d");
}

TEST_F(Planner, AThumbnailDecodedAfterTheBoardMovedOnIsDropped) {
    deferred = true;
    StoreEntry(Day(1, 3), Qt::red, "a");
    StoreEntry(Day(2, 5), Qt::blue, "b");
    StoreEntry(Day(2, 6), Qt::blue, "c");
    Open();
    // Each thumbnail waits in the codec until the test finishes it. January has one, and paging
    // adds February's two behind it without removing January's.
    ASSERT_EQ(codec.Pending(), 1);
    Tap("next");
    ASSERT_EQ(codec.Pending(), 3);
    // Out of order: February's second, January's, February's first.
    codec.Finish(2);
    // Finishing an entry takes it out of the queue and moves later ones up. With index 2 gone, 0
    // is January's; once that is gone, 0 is the 5th of February.
    codec.Finish(0);
    codec.Finish(0);
    h->Advance(16);
    // The 6th was decoded before the 5th, yet the list runs by day: the place in itemarray does
    // not depend on when decoding ends.
    EXPECT_EQ(ThumbnailsShown(), (QList<int>{5, 6}));
    for (const auto& holder : page->ChildClips()) EXPECT_NE(holder->Name(), "thumb3");
}

TEST_F(Planner, AThumbnailThatDoesNotDecodeLeavesItsCellEmpty) {
    stored.push_back({"p_1_4_thumb.png", "not a picture"});
    Open();
    EXPECT_EQ(ThumbnailsShown(), QList<int>{});
    // A bad thumbnail is passed over silently, unlike a bad picked picture, which leaves a trace.
    EXPECT_TRUE(h->Traces().Lines().isEmpty());
}

TEST_F(Planner, BackLeavesForTheHomeMenuWithTheQueryItCameWith) {
    Open();
    Tap("next");
    TapDay(3);
    TapEditor("cancel");
    Tap("back");
    // The whole query must come back unchanged after paging and a visit to the editor, as the next
    // page reads its settings from it.
    EXPECT_EQ(h->AddressText(), QStringLiteral("/page01b?") + kQuery);
    EXPECT_EQ(h->PageClass(), "Page01B");
}

// --- The day editor ---

TEST_F(Planner, ADayWithoutAnEntryOpensEmptyAndTheFirstTapEmptiesThePlaceholder) {
    Open();
    TapDay(12);
    EXPECT_TRUE(page->EditorOpen());
    EXPECT_EQ(page->currentday, 12);
    EXPECT_EQ(page->ChildClips().last(), page->itemadder) << "above the thumbnails and the grid";
    EXPECT_EQ(page->PictureAreaSize(), QSize(477, 441));
    EXPECT_TRUE(AreaClear());
    EXPECT_EQ(Note()->Text(), PlanerPage::kPlaceholder);
    // The veil fades to 0.5 in 0.5 s.
    Clip* veil = h->Find("itemadder/backlayer");
    // One frame of 16 ms into a fade of 500 ms the veil is still almost clear; the 600 ms that
    // follow outlast the fade.
    EXPECT_LT(veil->Alpha(), 0.1);
    h->Advance(600);
    EXPECT_DOUBLE_EQ(veil->Alpha(), 0.5);

    TapEditor("writetext");
    EXPECT_EQ(Note()->Text(), QString());
    EXPECT_TRUE(Note()->Focused());
    Note()->Type("goûter");
    // The second tap must leave the typed text alone, or a child putting the cursor back into the
    // field would lose the note.
    TapEditor("writetext");
    EXPECT_EQ(Note()->Text(), "goûter") << "only the first tap empties the field";
}

// The stored picture is decoded within the tap itself. Were it put off, a quick save could write
// the still empty area over the stored picture.
TEST_F(Planner, ADayWithAnEntryOpensWithItsNoteAndItsPictureAtOnce) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    TapDay(8);
    // Decoded before the tap's handler returns: nothing can save over it first.
    EXPECT_EQ(AreaAt(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(AreaAt(470, 430), QColor(255, 0, 0)) << "a picture of the area's size comes back unscaled";
    EXPECT_EQ(Note()->Text(), QStringLiteral("piscine"));
    TapEditor("writetext");
    EXPECT_EQ(Note()->Text(), QString()) << "the first tap empties a stored note too";
}

TEST_F(Planner, AStoredPictureThatDoesNotDecodeLeavesTheAreaEmptyButTheNoteIsShown) {
    stored.push_back({"p_1_8.png", "not a picture"});
    stored.push_back({"s_1_8_string.txt", "note"});
    Open();
    TapDay(8);
    EXPECT_TRUE(AreaClear());
    EXPECT_EQ(Note()->Text(), "note");
    EXPECT_TRUE(h->Traces().Lines().isEmpty());
}

// The picture decides whether a day counts as an entry. Without it a stored note is ignored and
// the placeholder appears; with it a missing note gives an empty field and a missing thumbnail
// changes nothing.
TEST_F(Planner, WhichFilesArePresentDecidesWhatOpens) {
    struct Case {
        const char* name;
        QStringList files;
        bool picture;
        const char* note;
    } cases[] = {
        {"all three", {"p_1_8.png", "p_1_8_thumb.png", "s_1_8_string.txt"}, true, "stored"},
        {"no thumbnail", {"p_1_8.png", "s_1_8_string.txt"}, true, "stored"},
        {"no note", {"p_1_8.png", "p_1_8_thumb.png"}, true, ""},
        {"no picture", {"p_1_8_thumb.png", "s_1_8_string.txt"}, false, "Write your text here"},
        {"none", {}, false, "Write your text here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open does not empty the queue, so without this the files of the previous case would be
        // written again.
        stored.clear();
        StoreEntry(Day(1, 8), Qt::red, "stored");
        std::erase_if(stored, [&](const auto& f) { return !c.files.contains(f.first); });
        Open();
        TapDay(8);
        EXPECT_EQ(!AreaClear(), c.picture);
        EXPECT_EQ(Note()->Text(), QString::fromUtf8(c.note));
    }
}

TEST_F(Planner, SavingWritesTheThreeFilesAndTheDayShowsItsThumbnail) {
    Open();
    Tap("next");
    TapDay(7);
    // The outcome has to be set before the button is tapped, since the tap is what asks for it.
    h->Browsing().SetNext(PickOutcome::File(PictureFixture("wide.png")));
    TapEditor("fromlibrary");
    h->Advance(16);
    TapEditor("writetext");
    Note()->Type("Anniversaire de Papa");
    // Discards the sounds of the taps so far, leaving those of the save alone to be compared.
    h->Sounds().TakeNew();
    TapEditor("yes");
    EXPECT_EQ(NewSounds(), QStringList{"UN_Droplet"});
    EXPECT_EQ(h->Sounds().Events().back().volume, 0.3);
    EXPECT_FALSE(page->EditorOpen());
    EXPECT_EQ(Files(), (QStringList{"p_2_7.png", "p_2_7_thumb.png", "s_2_7_string.txt"}));
    const QImage picture(QDir(h->Storage().Folder()).filePath("p_2_7.png"));
    EXPECT_EQ(picture.size(), QSize(477, 441));
    EXPECT_TRUE(picture.hasAlphaChannel());
    // The wide picture fills the width from the top; below it the area stays transparent.
    EXPECT_EQ(picture.pixelColor(238, 400).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(400, 20), QColor(143, 211, 255));
    const QImage thumb(QDir(h->Storage().Folder()).filePath("p_2_7_thumb.png"));
    EXPECT_EQ(thumb.size(), QSize(106, 98));
    // The thumbnail is 4.5 times smaller both ways, 477 / 106 and 441 / 98, so its point (90, 5)
    // shows the picture near (405, 22), beside the point checked above.
    EXPECT_EQ(thumb.pixelColor(90, 5), QColor(143, 211, 255)) << "the picture, squeezed into the thumbnail";
    EXPECT_EQ(*h->Storage().ReadText("s_2_7_string.txt"), "Anniversaire de Papa");
    h->Advance(16);
    EXPECT_EQ(ThumbnailsShown(), QList<int>{7});

    // Opened again, the day shows what was saved, the picture unscaled.
    TapDay(7);
    EXPECT_EQ(AreaAt(400, 20), QColor(143, 211, 255));
    EXPECT_EQ(AreaAt(238, 400).alpha(), 0);
    EXPECT_EQ(Note()->Text(), "Anniversaire de Papa");
}

// Saving needs neither a picture nor a typed note. The placeholder is stored as an ordinary note,
// and the day counts as an entry from then on.
TEST_F(Planner, SavingUntouchedStoresThePlaceholderAndATransparentPicture) {
    Open();
    TapDay(2);
    TapEditor("yes");
    EXPECT_EQ(*h->Storage().ReadText("s_1_2_string.txt"), PlanerPage::kPlaceholder);
    const QImage picture(QDir(h->Storage().Folder()).filePath("p_1_2.png"));
    ASSERT_EQ(picture.size(), QSize(477, 441));
    bool clear = true;
    for (int y = 0; y < 441; y += 5)
        for (int x = 0; x < 477; x += 5) clear = clear && picture.pixelColor(x, y).alpha() == 0;
    EXPECT_TRUE(clear);
    h->Advance(16);
    EXPECT_EQ(ThumbnailsShown(), QList<int>{2}) << "still an entry, with a thumbnail";
    const QImage thumb(QDir(h->Storage().Folder()).filePath("p_1_2_thumb.png"));
    // The thumbnail is opaque even where the picture is transparent, so an empty entry still shows
    // on the board.
    EXPECT_EQ(thumb.pixelColor(53, 10).alpha(), 255);
}

// The area has to be cleared before each drawing. The tall picture covers the middle only, so
// without clearing the wide one would still show at its sides.
TEST_F(Planner, ASecondPictureReplacesTheFirst) {
    Open();
    TapDay(2);
    h->Browsing().SetNext(PickOutcome::File(PictureFixture("wide.png")));
    TapEditor("fromlibrary");
    h->Advance(16);
    EXPECT_EQ(AreaAt(20, 20), QColor(143, 211, 255));
    h->Capturing().SetNext(PickOutcome::File(PictureFixture("tall.png")));
    TapEditor("fromcamera");
    h->Advance(16);
    // The tall picture stands centred and full height; the wide one is gone from its left.
    EXPECT_EQ(AreaAt(20, 20).alpha(), 0);
    EXPECT_EQ(AreaAt(238, 20), QColor(143, 211, 255));
    EXPECT_EQ(AreaAt(238, 430), QColor(139, 209, 124));
}

TEST_F(Planner, WithoutGalleryOrCameraTheLibraryPictureIsDrawnAtOnce) {
    for (const char* button : {"fromlibrary", "fromcamera"}) {
        Open();
        TapDay(2);
        h->Browsing().SetNext(PickOutcome::Unsupported());
        h->Capturing().SetNext(PickOutcome::Unsupported());
        // Taps without the usual frame step, so the picture must already be drawn when the tap's
        // handler returns.
        h->TapClip(QStringLiteral("itemadder/itemdialog/") + QLatin1String(button));
        EXPECT_FALSE(AreaClear()) << button;
        EXPECT_EQ(h->Browsing().Opened() + h->Capturing().Opened(), 0);
        // RandomImage is wide: it fills the width from the top and leaves the bottom clear.
        EXPECT_EQ(AreaAt(238, 430).alpha(), 0);
        EXPECT_EQ(AreaAt(5, 5).alpha(), 255);
    }
}

// A way for picking to fail, and the single trace it must leave.
struct PickCase {
    const char* name;
    bool camera;
    PickOutcome outcome;
    const char* trace;
};

class Picking : public Planner, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Picking, ACancelOrAPictureThatFailsChangesNothing) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    TapDay(8);
    // Empties the trace list, so the comparison below sees what the pick wrote and nothing else.
    h->Traces().TakeNew();
    (GetParam().camera ? h->Capturing() : h->Browsing()).SetNext(GetParam().outcome);
    TapEditor(GetParam().camera ? "fromcamera" : "fromlibrary");
    h->Advance(32);
    EXPECT_EQ(h->Traces().TakeNew(), QStringList{QString::fromLatin1(GetParam().trace)});
    // Two far corners of the stored picture are checked, because the area must not be cleared
    // until a new picture has really been decoded.
    EXPECT_EQ(AreaAt(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(AreaAt(470, 430), QColor(255, 0, 0));
    EXPECT_TRUE(page->EditorOpen());
}

// The camera reports a cancel in the same words as the gallery, and the different kinds of
// unreadable file share one trace.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Picking,
    ::testing::Values(PickCase{"GalleryCancel", false, PickOutcome::Cancel(), "browse canceled"},
                      PickCase{"CameraCancel", true, PickOutcome::Cancel(), "browse canceled"},
                      PickCase{"Corrupt", false, PickOutcome::File(PictureFixture("corrupt.png")), "image failed to load"},
                      PickCase{"Empty", true, PickOutcome::File(PictureFixture("empty.png")), "image failed to load"},
                      PickCase{"HugeHeader", false, PickOutcome::File(PictureFixture("huge-header.png")),
                               "image failed to load"},
                      PickCase{"Gone", true, PickOutcome::File(PictureFixture("no-such.png")), "image failed to load"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Planner, APictureDecodedAfterTheEditorClosedOrMovedOnIsDropped) {
    deferred = true;
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    // Finishes the board's thumbnail first, so that the count in the loop covers the picked
    // picture alone.
    codec.FinishAll();
    struct {
        const char* name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"closed", [&] { TapEditor("cancel"); }},
        {"another day", [&] {
             TapEditor("cancel");
             TapDay(9);
         }},
        {"the same day again", [&] {
             TapEditor("cancel");
             TapDay(8);
         }},
        {"saved", [&] { TapEditor("yes"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapDay(8);
        h->Browsing().SetNext(PickOutcome::File(PictureFixture("square.png")));
        TapEditor("fromlibrary");
        h->Advance(16);
        // The count is 1 although the day has a stored picture too: that one is decoded directly
        // in the tap and never joins the queue.
        ASSERT_EQ(codec.Pending(), 1);
        c.meanwhile();
        // Taken after the interruption, which may itself change the area, so that any difference
        // comes from the late picture.
        const QImage before = page->PictureArea();
        codec.FinishAll();
        h->Advance(16);
        EXPECT_EQ(page->PictureArea(), before);
        if (page->EditorOpen()) TapEditor("cancel");
    }
    TapDay(8);
    EXPECT_EQ(AreaAt(10, 10), QColor(255, 0, 0)) << "storage kept the first picture";
}

TEST_F(Planner, CancelLeavesStorageAsItWas) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    const QStringList before = Files();
    // Keeps the exact bytes, so that even writing the same picture again in another encoding would
    // be noticed.
    const QByteArray picture = *h->Storage().Read("p_1_8.png");
    TapDay(8);
    h->Browsing().SetNext(PickOutcome::File(PictureFixture("wide.png")));
    TapEditor("fromlibrary");
    h->Advance(16);
    TapEditor("writetext");
    Note()->Type("autre");
    TapEditor("cancel");
    EXPECT_FALSE(page->EditorOpen());
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(*h->Storage().Read("p_1_8.png"), picture);
    TapDay(8);
    EXPECT_EQ(AreaAt(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(Note()->Text(), "piscine");
}

// The files are written in the order picture, thumbnail, note. Each round makes one of them fail
// and expects the earlier ones new, the later ones old, and the editor still holding the whole
// entry for another try.
TEST_F(Planner, AFailedSaveKeepsTheEditorOpenWithEverythingInIt) {
    const QStringList files = {"p_1_8.png", "p_1_8_thumb.png", "s_1_8_string.txt"};
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(files[failing].toStdString());
        stored.clear();
        StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("old"));
        Open();
        TapDay(8);
        h->Browsing().SetNext(PickOutcome::File(PictureFixture("wide.png")));
        TapEditor("fromlibrary");
        h->Advance(16);
        TapEditor("writetext");
        Note()->Type("new");
        h->Faults().FailWrites(files[failing]);
        TapEditor("yes");
        EXPECT_TRUE(page->EditorOpen());
        EXPECT_EQ(Note()->Text(), "new");
        EXPECT_EQ(AreaAt(400, 20), QColor(143, 211, 255));
        // Whole files only: those before the failing one new, the rest as they were.
        const QImage picture = ImageCodec::DecodeNow(PictureSource{{}, *h->Storage().Read(files[0])});
        // The wide picture leaves the bottom of the area clear, so a transparent pixel at (400,
        // 430) means the new file and a red one the old. It stays red only when the picture itself
        // fails, at 0.
        EXPECT_EQ(picture.pixelColor(400, 430), failing > 0 ? QColor(Qt::transparent) : QColor(255, 0, 0));
        const QImage thumb = ImageCodec::DecodeNow(PictureSource{{}, *h->Storage().Read(files[1])});
        // Still the old red thumbnail when the picture (0) or the thumbnail (1) fails; replaced
        // when only the note (2) fails.
        EXPECT_EQ(thumb.pixelColor(50, 60) == QColor(255, 0, 0), failing <= 1);
        // The note is written last, so it is the old one in all three rounds.
        EXPECT_EQ(*h->Storage().ReadText(files[2]), "old");
        // Once the disk takes it, the same tap saves.
        h->Faults().Heal();
        TapEditor("yes");
        EXPECT_FALSE(page->EditorOpen());
        EXPECT_EQ(*h->Storage().ReadText(files[2]), "new");
    }
}

// Goes through both answers in one editor session: after no, the typed but unsaved note must still
// be there, and after yes, the neighbouring day must keep its three files.
TEST_F(Planner, TheTrashQuestionNoKeepsEverythingYesDeletesTheEntry) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    StoreEntry(Day(1, 9), QColor(0, 0, 255), QStringLiteral("judo"));
    Open();
    TapDay(8);
    TapEditor("writetext");
    Note()->Type("changé");
    TapEditor("trash");
    Clip* dialog = h->Find("trashdialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Centre(), QPointF(512, 384));
    EXPECT_EQ(dialog->CurrentFrame(), 1);
    Tap("trashdialog/no");
    EXPECT_EQ(h->Find("trashdialog"), nullptr);
    // The veil has to leave together with the question, or it would go on swallowing presses.
    EXPECT_EQ(h->Find("backgroundsprite"), nullptr);
    EXPECT_TRUE(page->EditorOpen());
    EXPECT_EQ(Note()->Text(), "changé");
    EXPECT_EQ(AreaAt(10, 10), QColor(255, 0, 0));

    TapEditor("trash");
    Tap("trashdialog/yes");
    EXPECT_FALSE(page->EditorOpen());
    EXPECT_EQ(h->Find("trashdialog"), nullptr);
    EXPECT_EQ(Files(), (QStringList{"p_1_9.png", "p_1_9_thumb.png", "s_1_9_string.txt"}));
    h->Advance(16);
    EXPECT_EQ(ThumbnailsShown(), QList<int>{9});
    TapDay(8);
    EXPECT_EQ(Note()->Text(), PlanerPage::kPlaceholder);
    EXPECT_TRUE(AreaClear());
}

// Deleting what is not there counts as success, so the editor closes as it does after a real
// deletion.
TEST_F(Planner, YesOnADayWithoutFilesClosesTheEditorAndChangesNothing) {
    StoreEntry(Day(1, 9), QColor(0, 0, 255), QStringLiteral("judo"));
    Open();
    const QStringList before = Files();
    TapDay(8);
    TapEditor("trash");
    Tap("trashdialog/yes");
    EXPECT_FALSE(page->EditorOpen());
    EXPECT_EQ(Files(), before);
}

TEST_F(Planner, AFailedDeleteKeepsTheEditorOpenAndTheEntry) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    TapDay(8);
    h->Faults().FailRemoves("p_1_8.png");
    TapEditor("trash");
    Tap("trashdialog/yes");
    EXPECT_TRUE(page->EditorOpen());
    EXPECT_EQ(Note()->Text(), "piscine");
    // All three files must remain, so a picture that cannot be removed must not cost the day its
    // note or its thumbnail.
    EXPECT_EQ(Files().size(), 3);
}

TEST_F(Planner, WhileTheTrashQuestionIsOpenItsInvisibleVeilTakesEveryOtherPress) {
    StoreEntry(Day(1, 8), QColor(255, 0, 0), QStringLiteral("piscine"));
    Open();
    TapDay(8);
    // Lets the editor's veil finish its fade, as the two screenshots compared below would
    // otherwise differ by it.
    h->Advance(600);
    TapEditor("trash");
    h->Advance(16);
    // Fully transparent and yet expected to catch presses, so it must not be hidden to make it
    // unseen.
    EXPECT_EQ(page->backgroundsprite->Alpha(), 0);
    const QImage shown = h->Shot();
    // The editor's buttons, its field, a day of the board, the back button, the arrows.
    const std::vector<QPointF> presses = {{758, 564}, {758, 474}, {758, 204}, {400, 520}, {100, 100},
                                          {88, 708},  {224, 68},  {800, 68},  {512, 200}};
    const Clip* yes = h->Find("itemadder/itemdialog/yes");
    for (const QPointF& p : presses) {
        // Each point gets a tap and a drag, since a control could answer to one and not to the
        // other.
        h->Tap(p.x(), p.y());
        h->Drag(p.x(), p.y(), p.x() + 40, p.y() + 10);
        h->Advance(16);
    }
    EXPECT_TRUE(page->EditorOpen());
    EXPECT_NE(h->Find("trashdialog"), nullptr);
    EXPECT_EQ(page->currentmonth, 1);
    EXPECT_EQ(Note()->Text(), "piscine");
    EXPECT_EQ(h->Shot(), shown) << "the editor and the board look as they were";
    EXPECT_EQ(h->PageClass(), "PlanerPage");
    EXPECT_TRUE(yes->Visible());
    EXPECT_EQ(Files().size(), 3);
}

struct NoteCase {
    const char* language;
    bool rtl;
    const char* text;
};

class NoteTyping : public Planner, public ::testing::WithParamInterface<NoteCase> {};

// Follows one note from typing through the file and back into the field, so a loss in either
// direction shows. The trash question opened at the end must use the frame of the same language.
TEST_P(NoteTyping, TypesInTheLanguageAndReadsBackAsTyped) {
    const NoteCase& c = GetParam();
    Open(QStringLiteral("language=%1&audio=french&season=summer").arg(QLatin1String(c.language)));
    EXPECT_EQ(Note()->RightToLeft(), c.rtl);
    EXPECT_EQ(h->Find("trashdialog"), nullptr);
    TapDay(15);
    TapEditor("writetext");
    ASSERT_TRUE(Note()->Focused());
    // Type reports whether the field took the text, which catches a field that refuses characters
    // of a script.
    EXPECT_TRUE(Note()->Type(QString::fromUtf8(c.text)));
    TapEditor("yes");
    EXPECT_EQ(*h->Storage().ReadText("s_1_15_string.txt"), QString::fromUtf8(c.text));
    TapDay(15);
    EXPECT_EQ(Note()->Text(), QString::fromUtf8(c.text));
    TapEditor("trash");
    EXPECT_EQ(h->Find("trashdialog")->CurrentFrame(), Language::FrameOf(QString::fromLatin1(c.language)));
}

// The last text ends in a character that takes two QString units and four bytes in UTF-8, so
// cutting or converting the note unit by unit would spoil it.
INSTANTIATE_TEST_SUITE_P(Languages, NoteTyping,
                         ::testing::Values(NoteCase{"french", false, "Mamie vient goûter à 4 h"},
                                           NoteCase{"english", false, "Swimming with Sam"},
                                           NoteCase{"arabic", true, "عيد ميلاد أمي"},
                                           NoteCase{"lebanese", true, "رحنا عالبحر مع ستّي 🌊"}),
                         [](const auto& info) { return std::string(info.param.language); });

// Compares two separate pieces of artwork, so that a change to the panel in one cannot slip past
// the other.
TEST(PlannerArt, TheDrawingBoardsPanelHasThePictureAreaOfTheEditors) {
    const Clip dialog(Harness::Assets(), QStringLiteral("ItemDialog"));
    const Clip adder(Harness::Assets(), QStringLiteral("ItemAdder"));
    const Clip* a = dialog.Find("itemdialog/blue");
    const Clip* b = adder.Find("itemdialog/blue");
    // Find gives null for a path that is not there, so both clips are checked before they are
    // used.
    ASSERT_TRUE(a && b);
    // Size and position are compared separately: equal bounds at another position would still
    // shift the picture area.
    EXPECT_EQ(a->OwnBounds(), b->OwnBounds());
    EXPECT_EQ(a->pos(), b->pos());
    for (const char* name : {"picture", "writetext"})
        EXPECT_EQ(dialog.Find(QStringLiteral("itemdialog/") + name)->pos(), adder.Find(QStringLiteral("itemdialog/") + name)->pos());
}

}  // namespace
