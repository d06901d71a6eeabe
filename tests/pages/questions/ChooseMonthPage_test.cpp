/*
 * Drives the page that asks for the month: a test opens it from an address, pages through the
 * season groups with the arrows, drags a month tile to the single slot, and reads back the tiles,
 * background layers, sounds and address. A month has one tile, which is either in the tray or in
 * the slot, so leaving the slot means going home, not being deleted. Group changes, glides and
 * drops may overlap, so several tests advance less than the half second of a change and act in the
 * middle of it.
 */
#include "QuestionPageFixture.h"
#include "pages/questions/date/ChooseMonthPage.h"

#include <array>

namespace {

// The values are the month codes used in the address and by TrayTile, counted from 0, so month=4
// is May.
enum Month { kJan, kFeb, kMar, kApr, kMay, kJun, kJul, kAug, kSep, kOct, kNov, kDec };
const char* const kNames[] = {"january", "february", "march",     "april",   "may",      "june",
                              "july",    "august",   "september", "october", "november", "december"};
// Homes by month, for every language.
const std::array<QPointF, 12> kHomes = {{{490.3, 380.1}, {327, 518.1}, {319.25, 267.5}, {487.3, 364.05},
                                         {400.95, 514.35}, {343.85, 265.7}, {502.65, 382.05}, {391.6, 515.65},
                                         {315, 264.65}, {520.35, 375.7}, {382.6, 517.75}, {306.3, 260.45}}};
const QPointF kSlotOffset(-7, -2);
const char* kQuery = "animate=false&language=english&season=fall&autocorrect=false&audio=english";

class MonthPage : public QuestionPageFixture<ChooseMonthPage> {
protected:
    // Null for the month that stands in the slot, since its only tile has left the tray.
    Clip* Tile(int month) const { return page->TrayTile(month); }
    // The tile in the slot is found by this name, whichever month it is. Null means that the slot
    // is empty.
    Clip* SlotTile() const { return C("oldmonth"); }
    QPointF SlotPlace() const { return C("month")->pos() + kSlotOffset; }
    void DropOnSlot(Clip* tile) { DropOn(tile, "month"); }
    // The tray tiles shown and the background layers shown, each joined by commas.
    std::string ShownTiles() const {
        // Collected in calendar order, not by place on the page, so winter reads
        // january,february,december.
        QStringList out;
        for (int m = 0; m < 12; ++m)
            if (Clip* t = Tile(m); t && t->Visible()) out << kNames[m];
        return out.join(',').toStdString();
    }
    std::string ShownLayers() const {
        QStringList out;
        // Both tests are needed: a layer that has faded out may still be marked visible.
        for (Clip* layer : C("background")->ChildClips())
            if (layer->Visible() && layer->Alpha() > 0) out << layer->Name();
        return out.join(',').toStdString();
    }
};

struct OpeningCase {
    const char* season;
    const char* tiles;
    // The index does not follow the paging order: the right arrow leads from fall, 0, to winter,
    // 3, and then to spring, 1.
    int index;
};

TEST_F(MonthPage, TheSeasonAloneChoosesTheGroupAndItsLayer) {
    // Spring lacks May because its tile is in the slot. A season that matches no group shows no
    // tiles and no layer, yet the index still reads 0, so 0 alone does not prove that fall is
    // showing.
    const OpeningCase cases[] = {{"fall", "september,october,november", 0},
                                 {"winter", "january,february,december", 3},
                                 {"spring", "march,april", 1},
                                 {"summer", "june,july,august", 2},
                                 {"Fall", "", 0},
                                 {"", "", 0}};
    for (const OpeningCase& c : cases) {
        // The clock is in December and the stored month is May: neither counts.
        Open(QStringLiteral("monthpage?language=english&audio=english&autocorrect=true&month=4&season=") + c.season);
        EXPECT_EQ(ShownTiles(), c.tiles) << c.season;
        // An empty tile list stands for no group, and then no layer may show either.
        EXPECT_EQ(ShownLayers(), std::string(c.tiles[0] ? c.season : "")) << c.season;
        EXPECT_EQ(page->seasonindex, c.index) << c.season;
        for (int m = 0; m < 12; ++m) {
            if (m == kMay) continue;
            EXPECT_PRED2(At, Tile(m), kHomes[size_t(m)]) << kNames[m];
        }
        ASSERT_NE(SlotTile(), nullptr);
        EXPECT_TRUE(SlotTile()->Visible());
        EXPECT_EQ(SlotTile()->ClassName(), "May");
        EXPECT_EQ(Tile(kMay), nullptr) << "the month exists once, in the slot";
        EXPECT_TRUE(ConfirmLive());
        EXPECT_TRUE(NewSounds().empty()) << "a stored month is not judged";
    }
}

TEST_F(MonthPage, AGroupWithTheStoredMonthShowsItsTwoOthers) {
    Open("monthpage?language=english&audio=english&season=fall&month=2");
    h->TapClip("arrowright");
    // Tapped without waiting: the second tap counts from winter although the change to it has only
    // begun, so the page ends on spring.
    h->TapClip("arrowright");
    h->Advance(600);
    EXPECT_EQ(ShownTiles(), "april,may");
    EXPECT_EQ(ShownLayers(), "spring");
    EXPECT_EQ(SlotTile()->ClassName(), "March");
}

struct ArrowCase {
    const char* language;
    const char* arrow;
    std::array<const char*, 4> layers;  // after each tap, from fall
};

TEST_F(MonthPage, ArrowsWrapAndSwapForRightToLeftLanguages) {
    // Four taps lead round the circle and back to fall. The arrow that goes forward is the right
    // one in English and French and the left one in Arabic and Lebanese.
    const ArrowCase cases[] = {
        {"english", "arrowright", {"winter", "spring", "summer", "fall"}},
        {"french", "arrowleft", {"summer", "spring", "winter", "fall"}},
        {"arabic", "arrowright", {"summer", "spring", "winter", "fall"}},
        {"lebanese", "arrowleft", {"winter", "spring", "summer", "fall"}},
    };
    for (const ArrowCase& c : cases) {
        Open(QStringLiteral("monthpage?language=%1&audio=%1&season=fall").arg(c.language));
        for (const char* layer : c.layers) {
            h->TapClip(c.arrow);
            h->Advance(600);
            EXPECT_EQ(ShownLayers(), layer) << c.language << " " << c.arrow;
        }
    }
}

TEST_F(MonthPage, ADisplaySwitchRewiresTheArrowsInEveryDirection) {
    const char* languages[] = {"english", "arabic", "french", "lebanese"};
    for (const char* from : languages) {
        for (const char* to : languages) {
            if (from == to) continue;
            Open(QStringLiteral("monthpage?language=%1&audio=%1&season=fall").arg(from));
            SwitchLanguageAndWait(to);
            h->TapClip("arrowright");
            h->Advance(600);
            // Comparing through QByteArray compares the text; two bare char pointers would be
            // compared by address.
            const bool rtl = QByteArray(to) == "arabic" || QByteArray(to) == "lebanese";
            EXPECT_EQ(ShownLayers(), rtl ? "summer" : "winter") << from << " to " << to;
            const int frame = Language::FrameOf(QString::fromLatin1(to));
            // The hidden months must change language too, since a later page turn shows them
            // without another switch.
            for (int m = 0; m < 12; ++m) EXPECT_EQ(Tile(m)->CurrentFrame(), frame) << to << " " << kNames[m];
        }
    }
}

TEST_F(MonthPage, AGroupFadesInHalfASecondAndTheTrayOpensAtItsEnd) {
    Open(QStringLiteral("monthpage?") + kQuery);
    h->TapClip("arrowright");
    h->Advance(250);
    EXPECT_GT(Tile(kSep)->Alpha(), 0);
    EXPECT_LT(Tile(kSep)->Alpha(), 1);
    EXPECT_TRUE(Tile(kJan)->Visible());
    // A second tap within the change: the tray stays locked until 0.5 s after it.
    h->TapClip("arrowright");
    // 550 ms after the first tap but only 300 after the second. If the first change still opened
    // the tray at its own end, April could be picked up here.
    h->Advance(300);
    EXPECT_FALSE(PicksUp(Tile(kApr)));
    h->Advance(250);
    EXPECT_EQ(ShownTiles(), "march,april,may");
    EXPECT_EQ(ShownLayers(), "spring");
    EXPECT_TRUE(PicksUp(Tile(kApr)));
    EXPECT_EQ(NewSounds(), "EN_April");
    // Both the first group and the one passed through must end hidden, not only the last one
    // shown.
    EXPECT_FALSE(Tile(kSep)->Visible());
    EXPECT_FALSE(Tile(kJan)->Visible());
}

TEST_F(MonthPage, TheSlotTileCanBeDraggedDuringAChangeAndItsDropOpensTheTray) {
    Open(QStringLiteral("monthpage?") + kQuery + "&month=6");
    Clip* july = SlotTile();
    h->TapClip("arrowright");
    h->Advance(100);
    EXPECT_FALSE(PicksUp(Tile(kJan)));
    // The lock covers the tray only, so the tile in the slot can still be taken during a change.
    EXPECT_TRUE(PicksUp(july));
    DropOnSlot(july);
    // Fall's tiles still fade out over winter's and take the press.
    EXPECT_TRUE(PicksUp(Tile(kOct))) << "a drop opens the tray at once";
}

TEST_F(MonthPage, ASlotTileOfAnotherGroupFadesOnItsWayHomeAndIsHidden) {
    Open(QStringLiteral("monthpage?") + kQuery + "&month=6");
    Clip* july = SlotTile();
    // July belongs to summer while fall is showing, so it must not stay in sight at its home: it
    // glides there and fades on the way.
    DropAway(july);
    EXPECT_FALSE(ConfirmLive());
    h->Advance(150);
    EXPECT_GT(july->Alpha(), 0);
    EXPECT_LT(july->Alpha(), 1);
    h->Advance(250);
    EXPECT_FALSE(july->Visible());
    EXPECT_PRED2(At, july, kHomes[kJul]);
    EXPECT_EQ(Tile(kJul), july);
    // Paged in, it shows at its home.
    h->TapClip("arrowleft");
    h->Advance(600);
    EXPECT_EQ(ShownTiles(), "june,july,august");
    // The fade must not leave its mark: when its group returns, the tile has to be fully opaque
    // again.
    EXPECT_DOUBLE_EQ(july->Alpha(), 1);
    EXPECT_PRED2(At, july, kHomes[kJul]);
}

TEST_F(MonthPage, AWrongTileOverATileOfAnotherGroupLeavesTheSlotEmpty) {
    // The clock is in December; July stands in the slot.
    Open("monthpage?language=english&audio=english&season=fall&autocorrect=true&month=6");
    Clip* july = SlotTile();
    Clip* october = Tile(kOct);
    DropOnSlot(october);
    EXPECT_EQ(NewEffects(), "ErrorSound");
    // After the error both tiles are home, but only October is seen, because its group is the one
    // showing. July, which it pushed out, does not come back to the slot.
    h->Advance(1600);
    EXPECT_FALSE(july->Visible());
    EXPECT_PRED2(At, july, kHomes[kJul]);
    EXPECT_TRUE(october->Visible());
    EXPECT_DOUBLE_EQ(october->Alpha(), 1);
    EXPECT_PRED2(At, october, kHomes[kOct]);
    EXPECT_EQ(SlotTile(), nullptr);
    EXPECT_EQ(page->AnswerCode(), -1);
    EXPECT_FALSE(ConfirmLive());
}

TEST_F(MonthPage, AChangeDuringAGlideHomeStopsTheTileWhereItIs) {
    Open(QStringLiteral("monthpage?") + kQuery);
    Clip* september = Tile(kSep);
    DropAway(september);
    h->Advance(150);
    // Caught in mid-glide. The change ends the glide, and the tile keeps this place while hidden
    // and when its group returns, so code must not assume that a tray tile is at its home.
    const QPointF stopped = september->pos();
    EXPECT_FALSE(At(september, kHomes[kSep]));
    h->TapClip("arrowright");
    h->Advance(600);
    EXPECT_FALSE(september->Visible());
    EXPECT_PRED2(At, september, stopped);
    h->TapClip("arrowleft");
    h->Advance(600);
    EXPECT_TRUE(september->Visible());
    EXPECT_PRED2(At, september, stopped);
    // From that spot it is picked up as usual, and a miss sends it home.
    DropAway(september);
    h->Advance(400);
    EXPECT_PRED2(At, september, kHomes[kSep]);
}

TEST_F(MonthPage, ATileHeldWhenItsFadeEndsIsLetGo) {
    // July in the slot; its drop during a change opens the tray while fall still fades out.
    Open(QStringLiteral("monthpage?") + kQuery + "&month=6");
    Clip* july = SlotTile();
    Clip* october = Tile(kOct);
    h->TapClip("arrowright");
    h->Advance(100);
    // Needed to open the tray early: without this drop October could not be picked up while it
    // fades.
    DropOnSlot(july);
    const QPointF at = october->Centre();
    h->Press(at.x(), at.y());
    ASSERT_EQ(page->currentlydragged, october);
    h->Move(at.x() + 30, at.y());
    // Runs past the end of the fade with the button still down. Hiding the tile must also end the
    // drag, or the page would go on holding a tile that nobody sees.
    h->Advance(500);
    EXPECT_FALSE(october->Visible());
    EXPECT_EQ(page->currentlydragged, nullptr);
    EXPECT_FALSE(october->IsDragged());
    h->Release(at.x() + 30, at.y());
    h->Advance(100);
    // The tile goes back to its home although it was moved by 30, and the late release has no
    // effect on it.
    EXPECT_PRED2(At, october, kHomes[kOct]);
    EXPECT_TRUE(PicksUp(Tile(kJan))) << "the tray is open";
    EXPECT_EQ(SlotTile(), july);
}

TEST_F(MonthPage, ATileCaughtWhileFadingOutIsWhollySeenInTheSlot) {
    Open(QStringLiteral("monthpage?") + kQuery + "&month=6");
    h->TapClip("arrowright");
    h->Advance(100);
    DropOnSlot(SlotTile());  // opens the tray during the change
    Clip* october = Tile(kOct);
    DropOnSlot(october);
    // Lets the old group's fade run out. It must neither hide October, which is now the answer,
    // nor leave it half transparent.
    h->Advance(600);
    EXPECT_EQ(SlotTile(), october);
    EXPECT_TRUE(october->Visible());
    EXPECT_DOUBLE_EQ(october->Alpha(), 1);
}

struct ConfirmCase {
    const char* query;
    const char* expected;
};

TEST_F(MonthPage, ConfirmWritesTheMonthAndReplacesTheSeasonWhereItStands) {
    // Confirm writes the season of the chosen month over the one in the address: winter with March
    // becomes spring, in the same place. A missing month is appended, but a missing season is not
    // added.
    const ConfirmCase cases[] = {
        {"language=english&season=winter&month=2&audio=english", "language=english&season=spring&month=2&audio=english"},
        {"language=english&season=fall&audio=english", "language=english&season=fall&audio=english&month=9"},
        {"language=english&audio=english", "language=english&audio=english&month=2"},
    };
    for (const ConfirmCase& c : cases) {
        Open(QStringLiteral("monthpage?") + c.query);
        // Only the first case starts with a stored month; the others have to drag one in before
        // Confirm works.
        if (!SlotTile()) {
            const bool fall = QByteArray(c.query).contains("season=fall");
            if (!fall) {
                h->TapClip("arrowright");  // from no group: winter, then spring
                h->TapClip("arrowright");
                h->Advance(600);
            }
            DropOnSlot(Tile(fall ? kOct : kMar));
            h->Advance(400);
        }
        h->TapClip("confirm");
        EXPECT_EQ(Address(), std::string("/page02?") + c.expected) << c.query;
    }
}

TEST_F(MonthPage, BackAndTheClockPassTheOpeningValuesOn) {
    Open(QStringLiteral("monthpage?") + kQuery + "&month=6");
    // September takes July's place and the page moves on to winter, yet neither may reach the
    // address: Back passes on the opening month and season.
    DropOnSlot(Tile(kSep));
    h->TapClip("arrowright");
    h->Advance(600);
    h->TapClip("back");
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&month=6");
}

TEST_F(MonthPage, PickingUpSpeaksTheMonthInTheNarrationLanguage) {
    const struct {
        const char* audio;
        const char* words;
    } cases[] = {{"arabic", "AR_Janvier,AR_February,AR_December"},
                 {"lebanese", "LB_January,LB_February,LB_December"},
                 {"french", "FR_January,FR_February,FR_December"},
                 {"klingon", ""}};
    // The display language stays English, so the spoken words must follow the audio key. An
    // unknown one gives no sound but no failure either.
    for (const auto& c : cases) {
        Open(QStringLiteral("monthpage?language=english&season=winter&audio=") + c.audio);
        for (int m : {kJan, kFeb, kDec}) {
            PicksUp(Tile(m));
            h->Advance(400);  // a tile let go at home glides there, and the tray opens at its end
        }
        EXPECT_EQ(NewSounds(), c.words) << c.audio;
    }
    Open("monthpage?language=english&season=spring&audio=arabic");
    PicksUp(Tile(kMar));
    EXPECT_EQ(NewSounds(), "AR_Mars");
}

TEST_F(MonthPage, TheClockIsReadAtEachDropAcrossTheMonthsEnd) {
    Open("monthpage?language=english&audio=english&season=winter&autocorrect=true",
         QDateTime(QDate(2027, 1, 31), QTime(23, 59, 58, 500)));
    Clip* january = Tile(kJan);
    DropOnSlot(january);
    EXPECT_EQ(NewEffects(), "CorrectSound") << "23:59:59 on 31 January";
    h->Advance(400);
    DropAway(january);
    // Crosses midnight with the slot empty. The same tile, right a moment ago, is then judged by
    // February.
    h->Advance(1600);
    DropOnSlot(january);
    EXPECT_EQ(NewEffects(), "ErrorSound") << "00:00:01 on 1 February";
    // Waits until the error is over before the next tile is dropped.
    h->Advance(1600);
    DropOnSlot(Tile(kFeb));
    EXPECT_EQ(NewEffects(), "CorrectSound");
}

TEST_F(MonthPage, BadStoredMonthsAreNoAnswer) {
    // A month counts only from 0 to 11. 2147483648 is one more than an int can hold, so it must be
    // refused and not wrap round to another number.
    for (const char* value : {"12", "-1", "99999999999999999999", "", "2147483648"}) {
        Open(QStringLiteral("monthpage?") + kQuery + "&month=" + value);
        EXPECT_EQ(SlotTile(), nullptr) << value;
        EXPECT_FALSE(ConfirmLive()) << value;
        EXPECT_EQ(ShownTiles(), "september,october,november") << value;
    }
    Open(QStringLiteral("monthpage?") + kQuery + "&month=abc&month=3");
    EXPECT_EQ(SlotTile()->ClassName(), "April") << "the last pair wins";
    Open(QStringLiteral("monthpage?") + kQuery + "&month=abc");
    EXPECT_EQ(SlotTile()->ClassName(), "January") << "no number reads as 0";
}

}  // namespace
