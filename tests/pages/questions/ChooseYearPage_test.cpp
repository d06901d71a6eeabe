/*
 * Drives the year question page through the router under a set clock, and checks which six years
 * it offers, where their tiles stand, how a drop is judged and what the address carries on. The
 * usual path is Open, a drag such as DropOnSlot, Advance to let the glide finish, then a look at
 * places, frames, sounds or the address. Open replaces the harness and the page, so a tile pointer
 * taken before it must not be used after it. The clock handed to Open decides both the window of
 * years and the right answer.
 */
#include "QuestionPageFixture.h"
#include "pages/questions/date/ChooseYearPage.h"
#include "widgets/Year.h"

#include <array>

namespace {

// The grid's places, top row then bottom row, left to right.
const std::array<QPointF, 6> kPlaces = {{{213.45, 307.1}, {430, 307.1}, {642.7, 307.1},
                                         {213.45, 462.25}, {429.55, 462.25}, {642.7, 462.25}}};
// The place of the window's n-th year, by layout.
const std::array<int, 6> kLatin = {0, 1, 2, 3, 4, 5};
// Indexed by the year's offset in the window, giving an index into kPlaces. Each row is reversed
// within itself: the first year takes place 2, the top right, and the fourth takes place 5, the
// bottom right.
const std::array<int, 6> kMirrored = {2, 1, 0, 5, 4, 3};
// Added to the slot's own position, not to its centre, to get the position of a tile resting in
// the slot.
const QPointF kSlotOffset(-9, -4);
// The passed-on addresses are compared with this text as a whole, so the order of its parameters
// counts.
const char* kQuery = "animate=false&language=english&season=fall&autocorrect=false&audio=english";

// The middle of June is far from both ends of the year, so the time a test advances cannot change
// the clock's year.
QDateTime InYear(int year) { return QDateTime(QDate(year, 6, 15), QTime(10, 0)); }

class YearPage : public QuestionPageFixture<ChooseYearPage> {
protected:
    // Null when the year has no tile in the tray, which includes the year whose tile stands in the
    // slot; tests use that to check absence.
    Year* Tile(int year) const { return dynamic_cast<Year*>(page->TrayTile(year)); }
    // Found by the name a tile bears while it is in the slot, whether it was stored in the address
    // or dropped there.
    Year* SlotTile() const { return dynamic_cast<Year*>(C("oldyear")); }
    QPointF SlotPlace() const { return C("year")->pos() + kSlotOffset; }
    void DropOnSlot(Clip* tile) { DropOn(tile, "year"); }
};

// A clock year and the first of the six years the page then offers. The first years lie six apart,
// so 2017 still belongs to 2012 to 2017 while 2018 starts the next window.
struct WindowCase {
    int clockYear;
    int first;
};

// GoogleTest finds this by the argument's type and prints the clock year, where it would otherwise
// print the struct's raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.clockYear; }

class YearWindow : public YearPage, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(YearWindow, TheSixTilesAreTheWindowOfTheClocksYear) {
    const WindowCase& c = GetParam();
    Open(QStringLiteral("yearpage?") + kQuery, InYear(c.clockYear));
    EXPECT_EQ(page->FirstYear(), c.first);
    for (int i = 0; i < 6; ++i) {
        Year* tile = Tile(c.first + i);
        ASSERT_NE(tile, nullptr) << c.first + i;
        // Tile names count from 1 within the window and do not contain the year: with a first year
        // of 2012, the tile of 2014 is year3.
        EXPECT_EQ(tile->Name(), QStringLiteral("year%1").arg(i + 1));
        EXPECT_EQ(tile->GetDigit(), c.first + i);
        EXPECT_PRED2(At, tile, kPlaces[size_t(i)]);
        // A home must lie clear of the slot, or a tile let go at home could count as dropped on
        // it.
        EXPECT_GT(QLineF(tile->Centre(), C("year")->Centre()).length(), 40);
    }
    // The years just before and just after the window have no tile, so the window is exactly six
    // long.
    EXPECT_EQ(page->TrayTile(c.first - 1), nullptr);
    EXPECT_EQ(page->TrayTile(c.first + 6), nullptr);
    // The clock's own year is among them and is the right one.
    Open(QStringLiteral("yearpage?language=english&audio=english&season=fall&autocorrect=true"), InYear(c.clockYear));
    DropOnSlot(Tile(c.clockYear));
    // The press speaks the year and the release judges it, hence this order; for 2011 the text is
    // EN_2011,CorrectSound.
    EXPECT_EQ(NewSounds(), QStringLiteral("EN_%1,CorrectSound").arg(c.clockYear).toStdString());
    EXPECT_TRUE(ConfirmLive());
}

// The clock years sit at the edges of windows, 2011 and 2017 as last years, 2012, 2018 and 2030 as
// first ones, with 2026 inside. They also name the cases, so they must differ from each other.
INSTANTIATE_TEST_SUITE_P(Clock, YearWindow,
                         ::testing::Values(WindowCase{2011, 2006}, WindowCase{2012, 2012}, WindowCase{2017, 2012},
                                           WindowCase{2018, 2018}, WindowCase{2026, 2024}, WindowCase{2030, 2030}),
                         [](const auto& info) { return std::to_string(info.param.clockYear); });

TEST_F(YearPage, AStoredYearInArabicStandsInTheSlotAndTheRowsRunRightToLeft) {
    Open("yearpage?language=arabic&audio=arabic&season=fall&year=2015", InYear(2015));
    ASSERT_NE(SlotTile(), nullptr);
    EXPECT_EQ(SlotTile()->CurrentFrame(), 10);
    EXPECT_PRED2(At, SlotTile(), SlotPlace());
    EXPECT_EQ(Tile(2015), nullptr);
    // The window is 2012 to 2017. 2014 has offset 2, which kMirrored sends to place 0, and its
    // frame is 9, that is 6 + 3; the Arabic frames run from 7 to 12.
    const struct {
        int year;
        QPointF at;
        int frame;
    } tray[] = {{2014, {213.45, 307.1}, 9}, {2013, {430, 307.1}, 8}, {2012, {642.7, 307.1}, 7},
                {2017, {213.45, 462.25}, 12}, {2016, {429.55, 462.25}, 11}};
    for (const auto& t : tray) {
        EXPECT_PRED2(At, Tile(t.year), t.at) << t.year;
        EXPECT_EQ(Tile(t.year)->CurrentFrame(), t.frame) << t.year;
    }
    EXPECT_TRUE(ConfirmLive());
    // Kept in a local because the tile leaves the slot below and is then found by its year in the
    // tray.
    Clip* stored = SlotTile();
    DropAway(stored);
    h->Advance(400);
    // 2015 has offset 3 and so goes to mirrored place 5, the one left empty while it stood in the
    // slot.
    EXPECT_PRED2(At, stored, QPointF(642.7, 462.25));
    EXPECT_EQ(Tile(2015), stored);
    EXPECT_FALSE(ConfirmLive());
}

struct SwitchCase {
    const char* from;
    const char* to;
};

TEST_F(YearPage, ADisplaySwitchRedrawsEveryTileAndMirrorsTheTrayInEveryDirection) {
    const char* languages[] = {"french", "english", "arabic", "lebanese"};
    for (const char* from : languages) {
        for (const char* to : languages) {
            // Comparing the pointers is enough here, since both come from the same array and are
            // equal only for the same element. Twelve switches remain.
            if (from == to) continue;
            // 2026: the window is 2024 to 2029, drawn on the plain year card.
            Open(QStringLiteral("yearpage?language=%1&audio=%1&season=fall&year=2025").arg(from), InYear(2026));
            SwitchLanguageAndWait(to);
            const Language* l = Language::Find(QString::fromLatin1(to));
            const auto& places = l->rightToLeft ? kMirrored : kLatin;
            // The digits 202 in Arabic script. All years from 2024 to 2029 begin with them, so one
            // prefix tells for any tile which digits it was drawn with.
            const QString eastern = QString::fromUtf8("٢٠٢");
            for (int i = 0; i < 6; ++i) {
                // 2025 stands in the slot, so Tile would give null for it.
                if (2024 + i == 2025) continue;
                Year* tile = Tile(2024 + i);
                EXPECT_PRED2(At, tile, kPlaces[size_t(places[size_t(i)])]) << from << " to " << to;
                EXPECT_EQ(tile->DrawnText().startsWith(eastern), l->rightToLeft) << tile->DrawnText().toStdString();
            }
            EXPECT_PRED2(At, SlotTile(), SlotPlace()) << "the slot tile stays";
            EXPECT_EQ(SlotTile()->DrawnText().startsWith(eastern), l->rightToLeft);
            EXPECT_EQ(SlotTile()->GetDigit(), 2025);
        }
    }
}

TEST_F(YearPage, FromEnglishToLebaneseTheLibraryFramesSwitchGlyphSets) {
    Open("yearpage?language=english&audio=english&season=fall&year=2013", InYear(2016));
    SwitchLanguageAndWait("lebanese");
    // 2013 is the second year of 2012 to 2017, so its frame is 6 + 2 = 8, as after opening in
    // Arabic; the switch has to change the frame of the slot tile too.
    EXPECT_EQ(SlotTile()->CurrentFrame(), 8);
    EXPECT_PRED2(At, Tile(2012), QPointF(642.7, 307.1));
    EXPECT_PRED2(At, Tile(2014), QPointF(213.45, 307.1));
    EXPECT_PRED2(At, Tile(2015), QPointF(642.7, 462.25));
    EXPECT_PRED2(At, Tile(2017), QPointF(213.45, 462.25));
    EXPECT_PRED2(At, Tile(2016), QPointF(429.55, 462.25));
    EXPECT_EQ(Tile(2016)->CurrentFrame(), 11);
}

struct StoredCase {
    const char* value;
    bool answer;
};

TEST_F(YearPage, AStoredYearOutsideTheWindowIsNoAnswerButIsPassedOn) {
    // The window is 2024 to 2029: its two ends are accepted and the years next to them are not.
    // Text, a negative number, one too large for an int and an empty value give no answer either.
    const StoredCase cases[] = {{"2026", true},  {"2024", true}, {"2029", true},  {"2023", false}, {"2030", false},
                                {"2015", false}, {"abc", false}, {"-2026", false}, {"99999999999999999999", false},
                                {"", false}};
    for (const StoredCase& c : cases) {
        Open(QStringLiteral("yearpage?") + kQuery + "&year=" + c.value, InYear(2026));
        EXPECT_EQ(SlotTile() != nullptr, c.answer) << c.value;
        EXPECT_EQ(ConfirmLive(), c.answer) << c.value;
        int tray = 0;
        for (int y = 2024; y < 2030; ++y) tray += Tile(y) ? 1 : 0;
        // An accepted year takes its tile out of the tray and leaves five; a refused one leaves
        // all six.
        EXPECT_EQ(tray, c.answer ? 5 : 6) << c.value;
        h->TapClip("horloge");
        // The value travels on as it was written, even when the page could not use it, through the
        // clock page and back to the board.
        EXPECT_EQ(Address(), std::string("/clock?") + kQuery + "&year=" + c.value) << c.value;
        h->TapClip("back");
        EXPECT_EQ(h->PageClass(), "Page02");
        EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&year=" + c.value) << c.value;
    }
    // Back straight from the page passes it on as well.
    Open(QStringLiteral("yearpage?") + kQuery + "&year=2015", InYear(2026));
    DropOnSlot(Tile(2027));
    h->Advance(400);
    h->TapClip("back");
    // 2027 stands in the slot but was not confirmed, so Back keeps the stored 2015. Only Confirm
    // writes the answer.
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&year=2015");
}

TEST_F(YearPage, ConfirmReplacesTheYearWhereItStandsOrAppendsIt) {
    for (const char* query : {"language=english&year=2014&audio=english", "language=english&audio=english"}) {
        Open(QStringLiteral("yearpage?") + query, InYear(2016));
        // 2016 is the clock's year, so Confirm is live whether or not the drop is judged.
        DropOnSlot(Tile(2016));
        h->Advance(400);
        h->TapClip("confirm");
        // A year already in the query is replaced in its place, before audio; without one the year
        // goes to the end.
        const std::string expected = QByteArray(query).contains("year=")
                                         ? "/page02?language=english&year=2016&audio=english"
                                         : "/page02?language=english&audio=english&year=2016";
        EXPECT_EQ(Address(), expected) << query;
    }
}

TEST_F(YearPage, WithAutoCorrectionOnlyTheClocksYearStaysAndTheRedropIsJudgedAlways) {
    Open("yearpage?language=english&audio=english&season=fall&autocorrect=true", InYear(2016));
    DropOnSlot(Tile(2015));
    EXPECT_EQ(NewEffects(), "ErrorSound");
    // Long enough for the error mark to finish blinking and the tile to be back home.
    h->Advance(1600);
    EXPECT_PRED2(At, Tile(2015), kPlaces[3]);
    EXPECT_EQ(SlotTile(), nullptr);
    EXPECT_FALSE(ConfirmLive());

    // Auto-correction off: any year is taken; its re-drop turns Confirm off unless it is right.
    for (const auto& [year, live] : {std::pair{2016, true}, std::pair{2013, false}}) {
        Open(QStringLiteral("yearpage?") + kQuery, InYear(2016));
        // Taken before the drop, since Tile no longer finds the year once it stands in the slot.
        Clip* tile = Tile(year);
        DropOnSlot(tile);
        h->Advance(400);
        EXPECT_TRUE(ConfirmLive());
        EXPECT_EQ(NewEffects(), "");
        // This time the tile is dropped on the slot it already stands in. That is compared with
        // the clock even without auto-correction, but silently: 2013 had Confirm on after the
        // first drop and loses it here.
        DropOnSlot(tile);
        h->Advance(400);
        EXPECT_EQ(ConfirmLive(), live) << year;
        EXPECT_EQ(NewEffects(), "");
    }
}

TEST_F(YearPage, OverNewYearsMidnightTheFirstDropAfterItJudgesByTheNewYear) {
    Open("yearpage?language=english&audio=english&season=winter&autocorrect=true",
         QDateTime(QDate(2017, 12, 31), QTime(23, 59, 58, 500)));
    DropOnSlot(Tile(2017));
    EXPECT_EQ(NewEffects(), "CorrectSound");
    h->Advance(400);
    // The tile has to leave the slot first, so that the next drop comes from the tray and is
    // judged with a sound. The waits of 400 and 1600 ms carry the clock over midnight, which was
    // 1.5 s away at the opening.
    DropAway(C("oldyear"));
    h->Advance(1600);
    DropOnSlot(Tile(2017));
    EXPECT_EQ(NewEffects(), "ErrorSound") << "2018 now; the page keeps the window it opened with";
    // The right answer follows the clock at the drop, while the window stays that of the opening:
    // a page opened in 2018 would start at 2018.
    EXPECT_EQ(page->FirstYear(), 2012);
}

TEST_F(YearPage, PickingUpSpeaksTheYearInTheNarrationLanguage) {
    // The words are the first and last year of the window; 2058 gives 2054 and 2059. From 2060 the
    // pick-ups are silent, although narration is on.
    const struct {
        const char* audio;
        int clock;
        const char* words;
    } cases[] = {{"arabic", 2011, "AR_2006,AR_2011"}, {"lebanese", 2058, "LB_2054,LB_2059"},
                 {"french", 2026, "FR_2024,FR_2029"}, {"none", 2026, ""}, {"english", 2060, ""}};
    for (const auto& c : cases) {
        Open(QStringLiteral("yearpage?language=english&season=fall&audio=") + c.audio, InYear(c.clock));
        const int first = page->FirstYear();
        for (int y : {first, first + 5}) {
            PicksUp(Tile(y));
            // A release away from the slot can lock the tray while the tile glides home, so the
            // second pick has to wait.
            h->Advance(400);
        }
        EXPECT_EQ(NewSounds(), c.words) << c.audio << " " << c.clock;
    }
}

}  // namespace

namespace {

TEST_F(YearPage, ADisplayLanguageThatIsNoneOfTheFourStillShowsEveryYear) {
    Open("yearpage?language=klingon&audio=english&season=fall", InYear(2026));
    for (int y = 2024; y < 2030; ++y) EXPECT_EQ(Tile(y)->DrawnText(), QString::number(y));
    // The second clock gives a window shown by frames instead of drawn text. An unknown language
    // falls back to frames 1 to 6 there, and to plain digits for 2024 to 2029.
    Open("yearpage?language=klingon&audio=english&season=fall", InYear(2014));
    for (int y = 2012; y < 2018; ++y) EXPECT_EQ(Tile(y)->CurrentFrame(), y - 2012 + 1);
}

}  // namespace
