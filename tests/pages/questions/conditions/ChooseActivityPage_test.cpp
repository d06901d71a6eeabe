/*
 * Drives the activity page by opening an address, tapping arrows and dragging tiles, then checks
 * what is shown, spoken and passed on in the address. The activity parameter decides which tile
 * starts in the slot and so which of the five groups opens. ShownTiles and ShownCaptions turn the
 * page's state into comma-joined code lists, which the tests compare with the kGroup strings,
 * while kRows holds the expected names, homes and narration. Time moves by h->Advance, in
 * milliseconds, so the length of a wait decides whether a fade or glide is caught midway or has
 * ended.
 */
#include "CaptionedPageFixture.h"
#include "pages/board/DayRecord.h"
#include "pages/questions/conditions/ChooseActivityPage.h"

#include <array>

namespace {

// One expected row per activity code. The position in kRows is the code itself, so rows cannot be
// reordered without changing what the tests expect.
struct ActivityRow {
    // The clip name of the tile while it is in the tray; a stored answer's tile in the slot is
    // named "oldactivity" instead.
    const char* field;
    const char* caption;
    int group;
    // Compared with the tile's own position, not with its centre. Groups reuse the same places:
    // Adha, Teacher, NewYear and Thanksgiving all have 537.3, 508.5, which works because one group
    // is shown at a time.
    QPointF home;
    std::array<const char*, 4> narration;  // French, English, Arabic, Lebanese
};

// By ActivityCode, as the page's table should hold it.
const std::array<ActivityRow, 22> kRows = {{
    {"adha", "adhatext", 0, {537.3, 508.5}, {"FR_Adha", "EN_Adha", "AR_Adha", "LB_Adha"}},
    {"birthday", "birthdaytext", 0, {420.05, 337.75}, {"FR_Birthday", "EN_Birthday", "AR_Mawlid", "LB_Birthday"}},
    {"christmas", "christmastext", 0, {640.25, 337.75}, {"FR_Christmas", "EN_Christmas", "AR_Christmas", "LB_Christmas"}},
    {"easter", "eastertext", 0, {198.05, 337.75}, {"FR_Easter", "EN_Easter", "AR_Fosh", "LB_Easter"}},
    {"fatherday", "fatherdaytext", 0, {316, 508.5}, {"FR_Fatherday", "EN_Fatherday", "AR_Father", "LB_Fatherday"}},
    {"fitr", "fitrtext", 1, {198.05, 337.75}, {"FR_Fitr", "EN_Fitr", "AR_Fitr", "LB_Fitr"}},
    {"halloween", "halloweentext", 1, {420.05, 337.75}, {"FR_Halloween", "EN_Halloween", "AR_Halloween", "LB_Halloween"}},
    {"motherday", "motherdaytext", 1, {640.25, 337.75}, {"FR_Motherday", "EN_Motherday", "AR_Oum", "LB_Motherday"}},
    {"music", "musictext", 1, {316, 508.5}, {"FR_Musicday", "EN_Musicday", "AR_Music", "LB_Musicday"}},
    {"newyear", "newyeartext", 1, {537.3, 508.5}, {"FR_Newyear", "EN_Newyear", "AR_NewYear", "LB_Newyear"}},
    {"ramadan", "ramadantext", 2, {198.05, 337.75}, {"FR_Ramadan", "EN_Ramadan", "AR_Ramadan", "LB_Ramadan"}},
    {"school", "schooltext", 2, {420.05, 337.75}, {"FR_Backtoschool", "EN_Backtoschool", "AR_School", "LB_Backtoschool"}},
    {"snow", "snowtext", 2, {640.25, 337.75},
     {"FR_Wintervacation", "EN_Wintervacation", "AR_Winterbreak", "LB_Wintervacation"}},
    {"summer", "summertext", 2, {316, 508.5},
     {"FR_Summervacation", "EN_Summervacation", "AR_Summervacation", "LB_Summervacation"}},
    {"thanksgiving", "thanksgivingtext", 2, {537.3, 508.5},
     {"FR_Thanksgiving", "EN_Thanksgiving", "AR_Thanks", "LB_Thanksgiving"}},
    {"treeday", "treedaytext", 4, {315.65, 392.9}, {"FR_Treeday", "EN_Treeday", "AR_Tree", "LB_Treeday"}},
    {"valentine", "valentinetext", 4, {538.65, 392.9}, {"FR_Valentine", "EN_Valentine", "AR_Love", "LB_Valentine"}},
    {"national", "nationaltext", 3, {198.05, 337.75}, {"FR_Nationalday", "EN_Nationalday", "AR_National", "LB_Nationalday"}},
    {"labor", "labortext", 3, {420.05, 337.75}, {"FR_Laborday", "EN_Laborday", "AR_Amal", "LB_Laborday"}},
    {"palm", "palmtext", 3, {640.25, 337.75}, {"FR_Palm", "EN_Palm", "AR_Sha3nin", "LB_Palm"}},
    {"prophet", "prophettext", 3, {316, 508.5}, {"FR_Prophet", "EN_Prophet", "AR_Nabawi", "LB_Prophet"}},
    {"teacher", "teachertext", 3, {537.3, 508.5}, {"FR_Teacher", "EN_Teacher", "AR_Moualim", "LB_Teacher"}},
}};

// The codes the tests mention by name. They serve both as indexes into kRows and as values of the
// activity parameter. Code order is not group order: 15 and 16 belong to group 4, while 17 to 21
// belong to group 3.
enum Code { kAdha = 0, kBirthday = 1, kEaster = 3, kFitr = 5, kNewYear = 9, kRamadan = 10, kTreeDay = 15,
            kValentine = 16, kNational = 17, kLabor = 18 };

// Added to the slot's position to get the position of a tile standing in it. The table test checks
// that this puts the tile's centre within half a unit of the slot's centre.
const QPointF kOffset(-7, -2);
// Holds no activity parameter, so a page opened with it alone starts unanswered on group 0.
// English makes the right arrow step to the next group.
const char* kQuery = "animate=false&language=english&season=fall&autocorrect=true&audio=english";

class ActivityPage : public CaptionedPage {
protected:
    // The cast is unchecked, so it holds only after activitypage has been opened.
    ChooseActivityPage* Events() const { return static_cast<ChooseActivityPage*>(page); }
    // The extra text goes straight onto the end of the query, so it has to bring its own leading
    // ampersand, as in "&activity=15".
    void OpenEvents(const QString& extra = {}) { Open(QStringLiteral("activitypage?") + kQuery + extra); }
    Clip* ActivitySlot() const { return Slot("activity"); }
    QPointF SlotPlace() const { return ActivitySlot()->pos() + kOffset; }
    void DropOnSlot(Clip* tile) { DropOn(tile, "activity"); }
    // The codes whose tray tile is shown, in code order, joined by commas.
    std::string ShownTiles() const {
        // A code whose tile is in the slot has no tray tile and is left out. Visibility counts
        // here, not opacity, so a tile that is still fading is listed until the page hides it.
        QStringList out;
        for (int code = 0; code < 22; ++code)
            if (Clip* t = Tile(code); t && t->Visible()) out << QString::number(code);
        return out.join(',').toStdString();
    }
    // Unlike the tiles, the answer's caption stays visible at opacity 0 and is therefore listed.
    // With activity=9 the captions read 5,6,7,8,9 while the tiles read 5,6,7,8.
    std::string ShownCaptions() const {
        QStringList out;
        for (int code = 0; code < 22; ++code)
            if (Caption(code)->Visible()) out << QString::number(code);
        return out.join(',').toStdString();
    }
    // Every code's tile is on the page exactly once, in the tray or in the slot.
    void ExpectOneTilePerCode() const {
        for (int code = 0; code < 22; ++code) {
            const QString cls = DayRecord::ActivityTile(code);
            EXPECT_EQ(Count(cls), 1) << cls.toStdString();
            // The two sides must differ: a code either has a tray tile or is the answer, not both
            // and not neither. With no answer, Answer() is -1 and all 22 tiles must be in the
            // tray.
            EXPECT_TRUE((Tile(code) != nullptr) != (Answer() == code)) << cls.toStdString();
        }
    }
    void Tap(const char* arrow) { h->TapClip(QLatin1String(arrow)); }
};

// Builds the same format as ShownTiles and ShownCaptions. Those run in ascending code order, so
// the codes must be given in ascending order too, or equal sets would compare as different.
std::string Codes(std::initializer_list<int> codes) {
    QStringList out;
    for (int c : codes) out << QString::number(c);
    return out.join(',').toStdString();
}

const std::string kGroup0 = Codes({0, 1, 2, 3, 4});
const std::string kGroup1 = Codes({5, 6, 7, 8, 9});
const std::string kGroup2 = Codes({10, 11, 12, 13, 14});
const std::string kGroup3 = Codes({17, 18, 19, 20, 21});
const std::string kGroup4 = Codes({15, 16});

TEST_F(ActivityPage, TheTableHoldsEveryCodesTileCaptionHomeAndGroup) {
    OpenEvents();
    for (int code = 0; code < 22; ++code) {
        const ActivityRow& r = kRows[size_t(code)];
        Clip* tile = Tile(code);
        ASSERT_NE(tile, nullptr) << r.field;
        EXPECT_EQ(tile->Name(), r.field);
        EXPECT_EQ(tile->ClassName(), DayRecord::ActivityTile(code));
        EXPECT_PRED2(At, tile, r.home) << r.field;
        EXPECT_EQ(Caption(code)->Name(), r.caption);
        EXPECT_EQ(ChooseActivityPage::GroupOf(code), r.group) << r.field;
        // Measured from centre to centre, so that no tile at home is close enough to the slot to
        // look as if it stood there.
        EXPECT_GT(QLineF(tile->Centre(), ActivitySlot()->Centre()).length(), 40);
        // The caption sits under its tile, clear of every other place's tile.
        EXPECT_GT(Caption(code)->Y(), tile->Y() + tile->Bounds().height() - 1) << r.caption;
    }
    // 22 is the first code past the table and belongs to no group.
    EXPECT_EQ(ChooseActivityPage::GroupOf(22), -1);
    EXPECT_EQ(ActivitySlot()->ClassName(), "ActivityEmpty");
    // A tile in the slot stands centred on it.
    EXPECT_LT(QLineF(QRectF(SlotPlace(), Tile(0)->Bounds().size()).center(), ActivitySlot()->Centre()).length(), 0.5);
}

struct EntryCase {
    const char* value;
    int code;  // -1: no answer
    int group;
    // Points to a string that must outlive the case. The shortened lists are therefore named
    // locals declared before the array.
    const std::string* tray;  // the tray tiles shown
};

// How the stored text is read: "abc" counts as code 0 and "2.7" as code 2, while an empty value,
// "22" and "-1" give no answer and open group 0. Thus "15" opens group 4 with 15 in the slot,
// leaving 16 as the one tray tile.
TEST_F(ActivityPage, EntryShowsTheStoredAnswersGroupWithItsTileInTheSlot) {
    const std::string group4WithoutTreeDay = Codes({16});
    const std::string group1WithoutNewYear = Codes({5, 6, 7, 8});
    const std::string group0WithoutAdha = Codes({1, 2, 3, 4});
    const std::string group0WithoutChristmas = Codes({0, 1, 3, 4});
    const EntryCase cases[] = {
        {"", -1, 0, &kGroup0},           {"15", 15, 4, &group4WithoutTreeDay}, {"9", 9, 1, &group1WithoutNewYear},
        {"abc", 0, 0, &group0WithoutAdha}, {"2.7", 2, 0, &group0WithoutChristmas}, {"22", -1, 0, &kGroup0},
        {"-1", -1, 0, &kGroup0},
    };
    for (const EntryCase& c : cases) {
        OpenEvents(QStringLiteral("&activity=") + c.value);
        EXPECT_EQ(Events()->pageindex, c.group) << c.value;
        EXPECT_EQ(Answer(), c.code) << c.value;
        EXPECT_EQ(ShownTiles(), *c.tray) << c.value;
        for (int code = 0; code < 22; ++code) {
            const bool groupShown = kRows[size_t(code)].group == c.group;
            EXPECT_EQ(Caption(code)->Visible(), groupShown) << c.value << " " << code;
            // The answer's caption is see-through rather than hidden, so its visibility still
            // follows its group like the others.
            EXPECT_EQ(Caption(code)->Alpha(), code == c.code ? 0 : 1) << c.value << " " << code;
            // The answer's code has no tray tile, so the pointer is null for it.
            if (Tile(code)) {
                EXPECT_EQ(Tile(code)->Alpha(), 1);
            }
        }
        if (c.code >= 0) {
            ASSERT_NE(SlotTile(), nullptr) << c.value;
            EXPECT_EQ(SlotTile()->ClassName(), DayRecord::ActivityTile(c.code));
            EXPECT_EQ(SlotTile()->Name(), "oldactivity");
            EXPECT_PRED2(At, SlotTile(), SlotPlace());
            EXPECT_TRUE(SlotTile()->Visible());
            EXPECT_TRUE(ConfirmLive());
        } else {
            EXPECT_EQ(SlotTile(), nullptr);
            EXPECT_TRUE(ConfirmInert());
            h->TapClip("back");
            // The raw text goes back unchanged even though the page took it as no answer: "22"
            // returns as "22", not as -1 or as nothing.
            EXPECT_EQ(h->Address().Parameter("activity").toStdString(), c.value) << "Back passes it on";
            continue;
        }
        ExpectOneTilePerCode();
    }
}

// One arrow press: the group shown before it and the group expected after it.
struct ArrowCase {
    const char* language;
    const char* arrow;
    int from;
    int to;
};

// French and English step forward with the right arrow, Arabic and Lebanese with the left. The
// ring closes at both ends: French right from 4 gives 0, and Arabic right from 0 gives 4.
TEST_F(ActivityPage, TheArrowsPageThroughARingAndSwapForRightToLeftLanguages) {
    const ArrowCase cases[] = {
        {"french", "arrowright", 4, 0},  {"english", "arrowleft", 0, 4}, {"english", "arrowright", 0, 1},
        {"french", "arrowleft", 3, 2},   {"arabic", "arrowright", 0, 4}, {"lebanese", "arrowleft", 4, 0},
        {"arabic", "arrowleft", 2, 3},   {"lebanese", "arrowright", 1, 0},
    };
    // A stored answer of each group opens on it; the answer's tile stands in the slot meanwhile.
    const int storedOf[] = {kAdha, kFitr, kRamadan, kNational, kTreeDay};
    for (const ArrowCase& c : cases) {
        // Both %1 markers take the language and %2 the stored code. For French from group 4 this
        // gives language=french, audio=french and activity=15.
        Open(QStringLiteral("activitypage?language=%1&audio=%1&season=fall&activity=%2").arg(c.language).arg(storedOf[c.from]));
        ASSERT_EQ(Events()->pageindex, c.from);
        Tap(c.arrow);
        EXPECT_EQ(Events()->pageindex, c.to) << c.language << " " << c.arrow;
        // Longer than the half second a change takes, so the old group is hidden and the new one
        // fully shown before the lists are read. The answer belongs to the group just left, so the
        // new group's tray is complete.
        h->Advance(600);
        const std::string* groups[] = {&kGroup0, &kGroup1, &kGroup2, &kGroup3, &kGroup4};
        EXPECT_EQ(ShownTiles(), *groups[c.to]) << c.language << " " << c.arrow;
        EXPECT_EQ(ShownCaptions(), *groups[c.to]);
        EXPECT_PRED2(At, SlotTile(), SlotPlace()) << "the slot's tile stays, whatever is shown";
        EXPECT_TRUE(SlotTile()->Visible());
        EXPECT_EQ(SlotTile()->Alpha(), 1);
    }
}

// Labor is in group 3, so the presses go 3, 4, 0, 1, 2, 3. The empty place and the see-through
// caption must survive the whole round.
TEST_F(ActivityPage, FivePressesOfOneArrowBringTheStartingGroupBack) {
    OpenEvents("&activity=18");
    for (int i = 0; i < 5; ++i) {
        Tap("arrowright");
        h->Advance(600);
    }
    EXPECT_EQ(Events()->pageindex, 3);
    EXPECT_EQ(ShownTiles(), Codes({17, 19, 20, 21})) << "Labor's place stays empty";
    EXPECT_EQ(Caption(kLabor)->Alpha(), 0);
    EXPECT_TRUE(Caption(kLabor)->Visible());
    EXPECT_EQ(Answer(), kLabor);
    ExpectOneTilePerCode();
}

// The presses fall at 0 and 200 ms, and the checks at 200, 300, 520 and 720 ms. The second press
// starts a new half second for the incoming group, while the first group still goes at its own
// time.
TEST_F(ActivityPage, TwoPressesAFifthOfASecondApartStepTwoGroupsAndOpenOnlyAfterTheSecondsFades) {
    OpenEvents();
    Tap("arrowright");
    h->Advance(200);
    const double partial = Tile(kFitr)->Alpha();
    // At 200 of 500 ms an even fade would stand near 0.4; the bounds leave room around that.
    EXPECT_GT(partial, 0.2);
    EXPECT_LT(partial, 0.6);
    Tap("arrowright");
    EXPECT_EQ(Events()->pageindex, 2);
    h->Advance(100);
    EXPECT_LT(Tile(kFitr)->Alpha(), partial) << "the group between fades back out from where it was";
    EXPECT_TRUE(Tile(kFitr)->Visible());
    h->Advance(220);  // 0.52 s after the first press
    EXPECT_FALSE(Tile(kAdha)->Visible()) << "the first group is hidden 0.5 s after the first press";
    EXPECT_FALSE(PicksUp(Tile(kRamadan))) << "the tray is locked until 0.5 s after the second press";
    h->Advance(200);  // 0.52 s after the second press
    EXPECT_EQ(Tile(kRamadan)->Alpha(), 1);
    EXPECT_FALSE(Tile(kFitr)->Visible());
    EXPECT_EQ(ShownTiles(), kGroup2);
    EXPECT_EQ(ShownCaptions(), kGroup2);
    // Takes the sounds gathered so far, so the check after the pick-up sees that pick-up's word
    // alone.
    NewSounds();
    EXPECT_TRUE(PicksUp(Tile(kRamadan)));
    EXPECT_EQ(NewSounds(), "EN_Ramadan");
}

// The press back comes 200 ms into the first change. The first group's tile drops to opacity 0 at
// once, whatever its fade had reached, and is back at 1 after 520 ms.
TEST_F(ActivityPage, NextThenPreviousBringsTheFirstGroupBackFromWhereItsFadeStood) {
    OpenEvents();
    Tap("arrowright");
    h->Advance(200);
    EXPECT_LT(Tile(kAdha)->Alpha(), 0.8);
    Tap("arrowleft");
    EXPECT_EQ(Events()->pageindex, 0);
    EXPECT_EQ(Tile(kAdha)->Alpha(), 0) << "shown at opacity 0 at once";
    EXPECT_TRUE(Tile(kAdha)->Visible());
    h->Advance(520);
    EXPECT_EQ(Tile(kAdha)->Alpha(), 1);
    EXPECT_EQ(ShownTiles(), kGroup0);
    EXPECT_EQ(ShownCaptions(), kGroup0);
}

// The change comes 150 ms into the glide home, and the tile's position then stays put through
// hiding and showing. Code that shows a group must not assume that its tiles stand at their homes.
TEST_F(ActivityPage, AnArrowDuringAReturnGlideStopsTheTileWhereItIsUntilItsNextRelease) {
    OpenEvents();
    Clip* easter = Tile(kEaster);
    DropAway(easter);
    h->Advance(150);
    const QPointF stopped = easter->pos();
    EXPECT_FALSE(At(easter, kRows[kEaster].home));
    Tap("arrowright");
    h->Advance(600);
    EXPECT_FALSE(easter->Visible());
    EXPECT_EQ(easter->pos(), stopped);
    Tap("arrowleft");
    h->Advance(600);
    EXPECT_TRUE(easter->Visible());
    EXPECT_EQ(easter->Alpha(), 1);
    EXPECT_EQ(easter->pos(), stopped) << "it rests where the change stopped it";
    EXPECT_EQ(Caption(kEaster)->Alpha(), 1);
    // Picked up there and let go away, it goes to its home.
    DropAway(easter);
    h->Advance(400);
    EXPECT_PRED2(At, easter, kRows[kEaster].home);
}

// The right arrow goes from group 4 round to 0, so TreeDay's home is out of sight when Birthday
// takes its place. Its opacity has to fall during the glide, and it is hidden by 350 ms.
TEST_F(ActivityPage, ATileDisplacedToAHiddenGroupFadesOutOnItsWayAndIsHidden) {
    OpenEvents("&activity=15");  // TreeDay in the slot, group 4 shown
    Clip* treeday = SlotTile();
    Tap("arrowright");
    h->Advance(600);
    ASSERT_EQ(Events()->pageindex, 0);
    DropOnSlot(Tile(kBirthday));
    // The word comes from the pick-up and the droplet from the drop, hence the order.
    EXPECT_EQ(NewSounds(), "EN_Birthday,UN_Droplet");
    h->Advance(150);
    EXPECT_GT(treeday->Alpha(), 0.05);
    EXPECT_LT(treeday->Alpha(), 0.95);
    EXPECT_TRUE(treeday->Visible());
    h->Advance(200);
    EXPECT_FALSE(treeday->Visible());
    EXPECT_PRED2(At, treeday, kRows[kTreeDay].home);
    h->Advance(200);
    EXPECT_EQ(Caption(kTreeDay)->Alpha(), 1) << "its caption comes back unseen";
    EXPECT_FALSE(Caption(kTreeDay)->Visible());
    EXPECT_EQ(Answer(), kBirthday);
    EXPECT_TRUE(ConfirmLive());
    // Paging back to group 4 shows it at home with its caption.
    Tap("arrowleft");
    h->Advance(600);
    EXPECT_EQ(ShownTiles(), kGroup4);
    EXPECT_EQ(treeday->Alpha(), 1);
    EXPECT_EQ(Caption(kTreeDay)->Alpha(), 1);
    EXPECT_EQ(Tile(kTreeDay), treeday) << "the tile made for the stored answer is that code's tile now";
    ExpectOneTilePerCode();
}

// pageAway decides whether another group is brought up before the slot's tile is let go.
struct LetGoCase {
    const char* name;
    bool pageAway;
};

// NewYear belongs to group 1. If that group is shown, the tile ends there at opacity 1; if the
// page has moved on to group 2, it ends at the same home but hidden at opacity 0.
TEST_F(ActivityPage, TheSlotTileLetGoGoesHomeSeenInItsGroupAndUnseenInAnother) {
    const LetGoCase cases[] = {{"shown group", false}, {"other group", true}};
    for (const LetGoCase& c : cases) {
        OpenEvents("&activity=9");
        Clip* newyear = SlotTile();
        if (c.pageAway) {
            Tap("arrowright");
            h->Advance(600);
        }
        DropAway(newyear);
        EXPECT_TRUE(NewSounds().empty()) << c.name << ": the slot's tile says nothing";
        // Letting the tile go clears the answer and disables confirm at once, before the glide has
        // ended.
        EXPECT_EQ(Answer(), -1);
        EXPECT_TRUE(ConfirmInert());
        h->Advance(350);
        EXPECT_PRED2(At, newyear, kRows[kNewYear].home);
        EXPECT_EQ(newyear->Visible(), !c.pageAway) << c.name;
        EXPECT_EQ(newyear->Alpha(), c.pageAway ? 0 : 1) << c.name;
        h->Advance(200);
        EXPECT_EQ(Caption(kNewYear)->Alpha(), 1) << c.name;
        // The tile tried must belong to the group on show: Ramadan for group 2, Fitr for group 1.
        EXPECT_TRUE(PicksUp(Tile(c.pageAway ? kRamadan : kFitr))) << "the tray opens when it is home";
        ExpectOneTilePerCode();
    }
}

TEST_F(ActivityPage, ATileOfAGroupThatIsNotShownCannotBePickedUp) {
    OpenEvents("&activity=9");
    Clip* newyear = SlotTile();
    Tap("arrowright");
    h->Advance(600);
    // Let go away from the slot, it heads home to group 1, which is not shown; it keeps no pick-up
    // a press can use on the way.
    DropAway(newyear);
    h->Advance(100);
    NewSounds();
    EXPECT_FALSE(PicksUp(newyear));
    EXPECT_TRUE(NewSounds().empty());
    h->Advance(300);
    EXPECT_FALSE(newyear->Visible());
}

// The drop comes 250 ms into the half-second change. From then on the two groups differ: outgoing
// tiles cannot be held, incoming ones can, even though they are not yet fully opaque.
TEST_F(ActivityPage, ADropDuringAChangeOpensTheIncomingGroupAndEndsAtFullOpacity) {
    OpenEvents("&activity=3");
    Clip* easter = SlotTile();
    Tap("arrowright");
    h->Advance(250);
    // The slot's tile keeps its pick-up during the change; dropped back, it opens the tray.
    DragCentreTo(easter, ActivitySlot()->Centre());
    EXPECT_EQ(NewSounds(), "UN_Droplet");
    // The outgoing group's tiles lie under the incoming ones; a press that reached one holds nothing.
    Events()->DigitMouseDown(Tile(kAdha));
    EXPECT_EQ(Events()->currentlydragged, nullptr) << "the outgoing group cannot be held while it fades";
    EXPECT_FALSE(Tile(kAdha)->IsDragged());
    Clip* fitr = Tile(kFitr);
    EXPECT_LT(fitr->Alpha(), 1);
    EXPECT_TRUE(fitr->HasHandler(PointerType::Press)) << "the incoming group can";
    // Caught mid-fade and dropped, it stands fully seen in the slot.
    Clip* halloween = Tile(6);
    const double before = halloween->Alpha();
    EXPECT_LT(before, 1);
    DropOnSlot(halloween);
    EXPECT_EQ(halloween->Alpha(), 1);
    // Lets the time of the group's fade run out, to show that it no longer lowers the opacity of
    // the tile in the slot.
    h->Advance(600);
    EXPECT_EQ(halloween->Alpha(), 1);
    EXPECT_EQ(Answer(), 6);
    ExpectOneTilePerCode();
}

// Hiding the group must also release the tile in hand, or the page would go on holding a tile
// nobody can see. After 600 ms nothing is held, and 400 ms later the tile is hidden at its home.
TEST_F(ActivityPage, AFadeThatHidesTheHeldTileEndsTheDrag) {
    OpenEvents();
    Clip* adha = Tile(kAdha);
    const QPointF at = adha->Centre();
    h->Press(at.x(), at.y());
    h->Move(at.x() + 30, at.y() + 20);
    // A change while the tile is held (the pointer cannot press an arrow then; the page may).
    Events()->ArrowRightPressed();
    h->Advance(600);
    EXPECT_EQ(Events()->currentlydragged, nullptr);
    EXPECT_FALSE(adha->IsDragged());
    h->Advance(400);
    EXPECT_FALSE(adha->Visible());
    EXPECT_PRED2(At, adha, kRows[kAdha].home);
    h->Release(at.x() + 30, at.y() + 20);
    EXPECT_PRED2(At, adha, kRows[kAdha].home) << "the late release does nothing";
    EXPECT_TRUE(PicksUp(Tile(kFitr)));
}

// National's frame is chosen when the page is built: 2 for Lebanese, 1 for the other languages
// tried, including an unknown one. This is not the numbering of the texts, where 2 is English and
// 4 is Lebanese.
TEST_F(ActivityPage, NationalKeepsThePictureOfTheLanguageThePageWasBuiltIn) {
    Open("activitypage?language=lebanese&audio=lebanese&season=fall&activity=17");
    Clip* national = SlotTile();
    EXPECT_EQ(national->CurrentFrame(), 2);
    EXPECT_EQ(Events()->pageindex, 3);
    EXPECT_EQ(ShownTiles(), Codes({18, 19, 20, 21}));
    SwitchLanguageAndWait("english");
    EXPECT_EQ(TextFrames(), "2,2,2,2");
    for (int code = 0; code < 22; ++code) EXPECT_EQ(Caption(code)->CurrentFrame(), 2);
    EXPECT_EQ(national->CurrentFrame(), 2);
    // The language switch has turned the arrows, so the right one goes from 3 to 4 although the
    // page was opened in Lebanese.
    Tap("arrowright");
    EXPECT_EQ(Events()->pageindex, 4) << "English: the right arrow shows the next group";
    h->Advance(600);
    Tap("arrowleft");
    h->Advance(600);
    // Sent home by another tile's drop, it keeps frame 2.
    DropOnSlot(Tile(kLabor));
    h->Advance(600);
    EXPECT_EQ(Tile(kNational), national);
    EXPECT_EQ(national->CurrentFrame(), 2);

    Open("activitypage?language=french&audio=french&season=fall");
    EXPECT_EQ(Tile(kNational)->CurrentFrame(), 1);
    SwitchLanguageAndWait("lebanese");
    EXPECT_EQ(Tile(kNational)->CurrentFrame(), 1);
    Tap("arrowright");
    EXPECT_EQ(Events()->pageindex, 4) << "Lebanese: the right arrow shows the previous group";
    Open("activitypage?language=klingon&audio=klingon&season=fall&activity=17");
    EXPECT_EQ(SlotTile()->CurrentFrame(), 1);
}

// Activity 12 opens group 2, which has a neighbour on both sides without wrapping, so landing on 1
// or 3 shows plainly which way an arrow went. All twelve ordered pairs of different languages are
// tried.
TEST_F(ActivityPage, EverySwitchBetweenTwoLanguagesTurnsTheArrowsAtOnceAndKeepsTheGroup) {
    const char* kCodes[] = {"french", "english", "arabic", "lebanese"};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            Open(QStringLiteral("activitypage?language=%1&audio=%1&season=fall&activity=12").arg(kCodes[from]));
            ASSERT_EQ(Events()->pageindex, 2);
            SwitchLanguageAndWait(kCodes[to]);
            EXPECT_EQ(Events()->pageindex, 2) << kCodes[from] << " to " << kCodes[to];
            // The order of kCodes matters: the frame is the index plus one, and indexes 2 and 3
            // are the right-to-left languages.
            const std::string frame = std::to_string(to + 1);
            EXPECT_EQ(TextFrames(), frame + "," + frame + "," + frame + "," + frame);
            Tap("arrowright");
            const bool rightToLeft = to >= 2;
            EXPECT_EQ(Events()->pageindex, rightToLeft ? 1 : 3) << kCodes[from] << " to " << kCodes[to];
            h->Advance(600);
            Tap("arrowleft");
            EXPECT_EQ(Events()->pageindex, 2) << kCodes[from] << " to " << kCodes[to];
            h->Advance(600);
            EXPECT_EQ(ShownTiles(), Codes({10, 11, 13, 14}));
            EXPECT_EQ(Tile(kNational)->CurrentFrame(), from == 3 ? 2 : 1) << "National keeps its entry picture";
        }
    }
}

// The second pick-up comes 320 ms after the first. Exactly two entries, neither marked as a stop,
// mean that the first word is not cut off.
TEST_F(ActivityPage, TwoQuickPickUpsSpeakBothWordsOverEachOther) {
    OpenEvents();
    EXPECT_TRUE(PicksUp(Tile(kBirthday)));
    h->Advance(320);
    EXPECT_TRUE(PicksUp(Tile(kEaster)));
    const auto played = h->Sounds().TakeNew();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "EN_Birthday");
    EXPECT_EQ(played[1].name, "EN_Easter");
    for (const auto& e : played) EXPECT_FALSE(e.stop);
}

// With no language in the address the arrows do nothing and the texts stay on frame 1. Choosing a
// language brings the arrows to life; the later switch to Arabic turns them, so the right arrow
// goes from 1 back to 0.
TEST_F(ActivityPage, WithoutADisplayLanguageTheArrowsWaitForTheWidget) {
    Open("activitypage?season=fall");
    Tap("arrowright");
    Tap("arrowleft");
    h->Advance(600);
    EXPECT_EQ(Events()->pageindex, 0);
    EXPECT_EQ(ShownTiles(), kGroup0);
    EXPECT_EQ(TextFrames(), "1,1,1,1");
    SwitchLanguageAndWait("english");
    Tap("arrowright");
    EXPECT_EQ(Events()->pageindex, 1);
    SwitchLanguageAndWait("arabic");
    EXPECT_EQ(Events()->pageindex, 1) << "a switch changes no group";
    Tap("arrowright");
    EXPECT_EQ(Events()->pageindex, 0) << "Arabic: the right arrow shows the previous group";
}

// Walks the five groups in turn, since a tile can be picked up only while its group is shown. The
// display language stays English throughout, so the right arrow means next even with Arabic or
// Lebanese narration. The order of audios must match the narration columns.
TEST_F(ActivityPage, EveryTileSpeaksItsOwnWordInEveryNarrationLanguage) {
    const char* audios[] = {"french", "english", "arabic", "lebanese"};
    for (size_t l = 0; l < 4; ++l) {
        Open(QStringLiteral("activitypage?language=english&season=fall&audio=") + audios[l]);
        for (int group = 0; group < 5; ++group) {
            for (int code = 0; code < 22; ++code) {
                if (kRows[size_t(code)].group != group) continue;
                EXPECT_TRUE(PicksUp(Tile(code))) << kRows[size_t(code)].field;
                EXPECT_EQ(NewSounds(), kRows[size_t(code)].narration[l]) << audios[l];
                h->Advance(400);
            }
            Tap("arrowright");
            h->Advance(600);
        }
        EXPECT_EQ(Events()->pageindex, 0);
    }
}

// An activity parameter already in the address keeps its place and gets the new value, even if the
// old one, here 22, was no valid answer. Without one, the new parameter goes at the end.
TEST_F(ActivityPage, ConfirmReplacesTheActivityInPlaceOrAppendsIt) {
    struct Case {
        const char* open;
        const char* expected;
    };
    const Case cases[] = {
        {"activitypage?language=english&activity=22&audio=english", "/page02?language=english&activity=1&audio=english"},
        {"activitypage?language=english&audio=english", "/page02?language=english&audio=english&activity=1"},
    };
    for (const Case& c : cases) {
        Open(QString::fromLatin1(c.open));
        DropOnSlot(Tile(kBirthday));
        h->Advance(400);
        h->TapClip("confirm");
        EXPECT_EQ(Address(), c.expected);
    }
    OpenEvents("&activity=4");
    // This way out leaves the query as it was, stored activity included.
    h->TapClip("horloge");
    EXPECT_EQ(Address(), std::string("/clock?") + kQuery + "&activity=4");
}

// StopMouseInput returns a held tile to where it was picked up: the slot for Adha, which stays the
// answer, and the tray home for Birthday. The release that follows must find nothing to drop.
TEST_F(ActivityPage, TheDayChangeSendsAHeldTileBackAndChangesNothingElse) {
    OpenEvents("&activity=0");
    Clip* adha = SlotTile();
    h->Press(adha->Centre().x(), adha->Centre().y());
    h->Move(120, 650);
    page->StopMouseInput();
    h->Advance(400);
    EXPECT_PRED2(At, adha, SlotPlace());
    EXPECT_EQ(Answer(), kAdha);
    EXPECT_TRUE(ConfirmLive());
    h->Release(120, 650);
    EXPECT_PRED2(At, adha, SlotPlace());
    Clip* birthday = Tile(kBirthday);
    h->Press(birthday->Centre().x(), birthday->Centre().y());
    h->Move(120, 650);
    h->Advance(500);
    page->StopMouseInput();
    h->Advance(600);
    EXPECT_PRED2(At, birthday, kRows[kBirthday].home);
    EXPECT_EQ(Caption(kBirthday)->Alpha(), 1);
    // Adha is still in the slot, so group 0 shows the other four tiles.
    EXPECT_EQ(ShownTiles(), Codes({1, 2, 3, 4}));
    EXPECT_TRUE(PicksUp(Tile(kBirthday)));
}

}  // namespace
