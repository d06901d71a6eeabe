/*
 * Drives the page that asks for the day of the month: a test opens it from an address at a fixed
 * clock time, drags keypad digits into the tens and units slots, advances the time so that glides,
 * fades and refills can run, and reads back slots, sounds, Confirm and address. With
 * auto-correction a complete number is judged by the clock's day at the drop; without it only the
 * range 1 to 31 counts. A digit that lands in a slot is replaced on the keypad, so at rest the
 * page holds ten tiles plus the placed ones.
 */
#include "QuestionPageFixture.h"
#include "pages/questions/date/ChooseDatePage.h"
#include "widgets/Digit.h"

#include <array>

namespace {

// A digit that left the page: taken off it, or already deleted.
bool Gone(const QPointer<Digit>& digit) { return digit.isNull() || digit->ParentClip() == nullptr; }

// Keypad homes by digit.
const std::array<QPointF, 10> kLatin = {{{745.2, 469.15}, {169.45, 329.95}, {313.65, 329.95}, {457.45, 329.95},
                                         {601.25, 329.95}, {745.2, 329.95}, {169.45, 469.15}, {313.35, 469.15},
                                         {457.25, 469.15}, {601.15, 469.15}}};
// The right-to-left layout reverses the columns and keeps the rows: 1 moves from x 169.45 to
// 745.2, and 0 goes the other way.
const std::array<QPointF, 10> kMirrored = {{{169.45, 469.15}, {745.2, 329.95}, {601.25, 329.95}, {457.45, 329.95},
                                            {313.65, 329.95}, {169.45, 329.95}, {745.2, 469.15}, {601.15, 469.15},
                                            {457.25, 469.15}, {313.35, 469.15}}};
// A placed tile does not share its slot's position: it stands 7 less in x and 1 less in y.
const QPointF kSlotOffset(-7, -1);
// The key order matters here and in kAuto, because the expected addresses are made by appending
// the digits to these strings.
const char* kQuery = "animate=false&language=english&season=fall&autocorrect=false&audio=english";
const char* kAuto = "animate=false&language=english&season=fall&autocorrect=true&audio=english";

// January has 31 days, so every number the range allows is a real date. The default of ten o'clock
// keeps midnight out of reach of the few seconds a test advances.
QDateTime OnDay(int day, QTime time = QTime(10, 0)) { return QDateTime(QDate(2027, 1, day), time); }

class DatePage : public QuestionPageFixture<ChooseDatePage> {
protected:
    // Null while a dropped digit's replacement has not yet arrived, so a test that looks during
    // the glide must expect that.
    Digit* Key(int digit) const { return dynamic_cast<Digit*>(page->TrayTile(digit)); }
    Digit* Placed(size_t slot) const { return dynamic_cast<Digit*>(page->SlotTile(slot)); }
    // Reads the slot's position at each call, so it stays right on one-digit days, when the units
    // slot stands elsewhere.
    QPointF SlotPlace(const char* slot) const { return C(QLatin1String(slot))->pos() + kSlotOffset; }
    // Drops a keypad digit into a slot and lets its glide and the refill finish.
    void Put(int digit, const char* slot) {
        // The tile is looked up anew each time, since the one that stood at this key before may
        // now be in a slot.
        DropOn(Key(digit), slot);
        // 350 ms outlasts both the glide and the refill. Tests that need the state in between call
        // DropOn themselves and advance less.
        h->Advance(350);
    }
    // Every digit tile on the page, by where it is: in the tray, in a slot, or neither.
    int Digits() const { return Count("Digit"); }
    // The tray holds each digit once, at its home for the language.
    void ExpectFullTray(const std::array<QPointF, 10>& homes) const {
        for (int d = 0; d < 10; ++d) {
            Digit* key = Key(d);
            // A failed ASSERT leaves only this helper, not the test that called it. It is needed
            // here so that the next line does not read through a null tile.
            ASSERT_NE(key, nullptr) << d;
            EXPECT_EQ(key->GetDigit(), d);
            EXPECT_PRED2(At, key, homes[size_t(d)]) << d;
        }
        // Counts from the page's children, not from the tray, so a tray tile that is no longer on
        // the page leaves the sum below 10.
        int trayTiles = 0;
        for (Clip* c : page->ChildClips()) {
            int code = -1;
            // Which digit matched does not matter, only that one did; -1 marks a child that is no
            // keypad tile, such as a placed digit.
            for (int d = 0; d < 10; ++d) code = page->TrayTile(d) == c ? d : code;
            trayTiles += code >= 0 ? 1 : 0;
        }
        EXPECT_EQ(trayTiles, 10);
    }
};

TEST_F(DatePage, TheKeypadStandsInEachLanguageWithItsGlyphs) {
    const struct {
        const char* language;
        const std::array<QPointF, 10>* homes;
        // The frame of digit 0. The others follow in order, so 3 stands on frame 4 in French and
        // on frame 14 in Arabic.
        int firstFrame;
    } cases[] = {{"french", &kLatin, 1}, {"english", &kLatin, 1}, {"arabic", &kMirrored, 11}, {"lebanese", &kMirrored, 11}};
    for (const auto& c : cases) {
        Open(QStringLiteral("numberpage?language=%1&audio=%1&season=fall").arg(c.language));
        ExpectFullTray(*c.homes);
        for (int d = 0; d < 10; ++d) {
            EXPECT_EQ(Key(d)->CurrentFrame(), d + c.firstFrame) << c.language << " " << d;
            EXPECT_EQ(Key(d)->Name(), page->TrayTile(d)->Name());
        }
        EXPECT_EQ(Key(3)->Name(), "three");
        EXPECT_TRUE(C("firstdigit")->Visible());
        EXPECT_FALSE(ConfirmLive());
        // Keeps the homes clear of the slots' reach, so a digit pressed and let go at its home
        // cannot land in a slot.
        for (const char* slot : {"firstdigit", "seconddigit"})
            for (int d = 0; d < 10; ++d) EXPECT_GT(QLineF(Key(d)->Centre(), C(QLatin1String(slot))->Centre()).length(), 40);
    }
}

struct StoredCase {
    const char* query;
    int first, second;  // shown tiles, -1 for none
    bool confirm;
};

TEST_F(DatePage, AStoredAnswerStandsInTheSlotsAndTheKeypadStaysFull) {
    // A stored digit counts only from 0 to 9, and each slot is read by itself: 12 leaves the tens
    // empty while the 5 still stands. Text that is no number reads as 0, a number too large to
    // hold gives no digit, and the last of two equal keys wins. Confirm needs both digits.
    const StoredCase cases[] = {
        {"&firstdigit=1&seconddigit=5", 1, 5, true},
        {"&firstdigit=0&seconddigit=0", 0, 0, true},  // carried in, never judged
        {"&firstdigit=12&seconddigit=5", -1, 5, false},
        {"&firstdigit=-1&seconddigit=5", -1, 5, false},
        {"&seconddigit=5", -1, 5, false},
        {"&firstdigit=3", 3, -1, false},
        {"&firstdigit=abc&seconddigit=7", 0, 7, true},
        {"&firstdigit=99999999999999999999&seconddigit=7", -1, 7, false},
        {"&firstdigit=1&firstdigit=2&seconddigit=2", 2, 2, true},
    };
    for (const StoredCase& c : cases) {
        Open(QStringLiteral("numberpage?") + kAuto + c.query, OnDay(15));
        // Opening is silent even with auto-correction on, and even for 00 or 22 on the 15th:
        // judging belongs to a drop.
        EXPECT_TRUE(NewSounds().empty()) << c.query;
        EXPECT_EQ(page->First(), c.first) << c.query;
        EXPECT_EQ(page->Second(), c.second) << c.query;
        if (c.first >= 0) {
            EXPECT_PRED2(At, Placed(0), SlotPlace("firstdigit"));
        }
        if (c.second >= 0) {
            EXPECT_EQ(Placed(1)->GetDigit(), c.second);
        }
        EXPECT_EQ(ConfirmLive(), c.confirm) << c.query;
        ExpectFullTray(kLatin);
        // Each comparison adds 1 or 0, so one stored digit gives 11 tiles and two give 12.
        EXPECT_EQ(Digits(), 10 + (c.first >= 0) + (c.second >= 0)) << c.query;
        // Confirm never writes a digit that is not there.
        const std::string before = Address();
        h->TapClip("confirm");
        if (c.confirm) {
            EXPECT_EQ(h->PageClass(), "Page02");
        } else {
            EXPECT_EQ(Address(), before) << c.query;
        }
    }
}

TEST_F(DatePage, OnThe15thOneAndFiveAreRightAndConfirmWritesThem) {
    Open(QStringLiteral("numberpage?") + kAuto, OnDay(15));
    Digit* one = Key(1);
    DropOn(one, "firstdigit");
    // The word comes from picking the tile up, so it is there before the glide ends. The verdict
    // waits until both slots are filled.
    EXPECT_EQ(NewSounds(), "EN_One") << "incomplete: no judging sound";
    EXPECT_FALSE(ConfirmLive());
    h->Advance(350);
    EXPECT_PRED2(At, one, SlotPlace("firstdigit"));
    ASSERT_NE(Key(1), nullptr);
    // The dropped tile itself stays in the slot and the keypad gets a new one, so a pointer taken
    // before the drop follows the placed digit.
    EXPECT_NE(Key(1), one) << "a new 1 stands at the key";
    EXPECT_PRED2(At, Key(1), kLatin[1]);
    Put(5, "seconddigit");
    EXPECT_EQ(NewSounds(), "EN_Five,CorrectSound");
    EXPECT_TRUE(ConfirmLive());
    ExpectFullTray(kLatin);
    h->TapClip("confirm");
    // The opening address had neither digit, so both are appended at the end, tens first.
    EXPECT_EQ(Address(), std::string("/page02?") + kAuto + "&firstdigit=1&seconddigit=5");
}

TEST_F(DatePage, AWrongNumberBlinksAndItsTilesFadeOut) {
    Open(QStringLiteral("numberpage?") + kAuto, OnDay(15));
    Put(1, "firstdigit");
    // The tile may be deleted when its fade ends. A QPointer then turns null, where a plain
    // pointer would dangle.
    const QPointer<Digit> tens = Placed(0);
    // Taken before the drop: afterwards the slot reads empty and the key belongs to the
    // replacement, so neither leads to this tile.
    const QPointer<Digit> units = Key(6);
    DropOn(units, "seconddigit");
    // 16 on the 15th is judged at the drop, before the tile arrives. NewEffects leaves out the
    // spoken digits, which NewSounds would list as well.
    EXPECT_EQ(NewEffects(), "ErrorSound");
    EXPECT_TRUE(C("error")->Visible());
    // The slots count as empty at once, although both tiles are still seen fading. Code that asks
    // for the answer must not go by what is on screen.
    EXPECT_EQ(page->First(), -1);
    EXPECT_EQ(page->Second(), -1);
    EXPECT_FALSE(ConfirmLive());
    h->Advance(250);
    EXPECT_GT(tens->Alpha(), 0);
    EXPECT_LT(tens->Alpha(), 1);
    EXPECT_FALSE(PicksUp(Key(2))) << "nothing can be touched during the blink";
    h->Advance(350);
    EXPECT_TRUE(Gone(tens)) << "faded out and gone";
    EXPECT_TRUE(Gone(units));
    // 1600 ms after the drop the error notice is over. Other tests wait as long before they touch
    // the keypad again.
    h->Advance(1000);
    EXPECT_FALSE(C("error")->Visible());
    ExpectFullTray(kLatin);
    EXPECT_EQ(Digits(), 10);
}

struct NumberCase {
    int tens, units;
    bool accepted;
};

// GoogleTest finds this by the argument's namespace and prints a failing case as 32 instead of its
// raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.tens << c.units; }

class DateRange : public DatePage, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DateRange, WithoutAutoCorrectionOnlyOneTo31IsTakenAndSilently) {
    const NumberCase& c = GetParam();
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    Put(c.tens, "firstdigit");
    Put(c.units, "seconddigit");
    EXPECT_EQ(NewEffects(), "");
    EXPECT_EQ(ConfirmLive(), c.accepted);
    // A refusal takes out both digits, not just the last one: after 32 the 3 is gone too.
    EXPECT_EQ(page->First(), c.accepted ? c.tens : -1);
    EXPECT_EQ(page->Second(), c.accepted ? c.units : -1);
    h->Advance(600);
    EXPECT_EQ(Digits(), c.accepted ? 12 : 10);
    ExpectFullTray(kLatin);
    if (!c.accepted) return;
    h->TapClip("confirm");
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&firstdigit=" + std::to_string(c.tens) +
                             "&seconddigit=" + std::to_string(c.units));
}

// Both edges are covered from each side: 00 and 01, 31 and 32. 07 shows that a leading zero is
// allowed. The last argument names each case by its digits, and those names must differ within the
// suite.
INSTANTIATE_TEST_SUITE_P(Numbers, DateRange,
                         ::testing::Values(NumberCase{3, 2, false}, NumberCase{0, 0, false}, NumberCase{9, 9, false},
                                           NumberCase{0, 7, true}, NumberCase{3, 1, true}, NumberCase{1, 1, true},
                                           NumberCase{0, 1, true}),
                         [](const auto& info) { return std::to_string(info.param.tens) + std::to_string(info.param.units); });

TEST_F(DatePage, TheAbsentOptionKeepsTheNoticeAndTheRangeButNoClock) {
    Open("numberpage?language=english&audio=english&season=fall", OnDay(15));
    EXPECT_TRUE(C("autotext")->Visible());
    EXPECT_TRUE(C("firstdigit")->Visible());
    // 20 on the 15th would be wrong if it were judged by the clock, yet it is taken without a
    // sound. The 40 further down fails on the range alone.
    Put(2, "firstdigit");
    Put(0, "seconddigit");
    EXPECT_EQ(NewEffects(), "");
    EXPECT_TRUE(ConfirmLive());
    Open("numberpage?language=english&audio=english&season=fall", OnDay(15));
    Put(4, "firstdigit");
    Put(0, "seconddigit");
    EXPECT_FALSE(ConfirmLive());
}

TEST_F(DatePage, OnThe7thTheDayHasOneDigit) {
    // A day below 10 leaves only the units slot. The tens then read as 0 whatever the address
    // holds, so the stored 3 neither shows nor counts.
    Open(QStringLiteral("numberpage?") + kAuto + "&firstdigit=3", OnDay(7));
    EXPECT_TRUE(page->singledigitcase);
    EXPECT_FALSE(C("firstdigit")->Visible());
    EXPECT_DOUBLE_EQ(C("seconddigit")->X(), 524 - 47);
    EXPECT_EQ(page->First(), 0) << "a stored tens digit is ignored";
    EXPECT_EQ(Placed(0), nullptr);
    // A tile released where the tens slot stood goes home.
    Digit* seven = Key(7);
    // The hidden slot still has a position to aim at, but it must not take a drop. The tile goes
    // home as the same object, and no replacement is made.
    DropOn(seven, "firstdigit");
    h->Advance(350);
    EXPECT_PRED2(At, seven, kLatin[7]);
    EXPECT_EQ(Key(7), seven);
    // 0 is wrong: the error, and the tile fades.
    const QPointer<Digit> zero = Key(0);
    DropOn(zero, "seconddigit");
    EXPECT_EQ(NewEffects(), "ErrorSound");
    // Waits out the error as well as the fade, since the keypad is locked while it blinks.
    h->Advance(1600);
    EXPECT_TRUE(Gone(zero));
    Put(7, "seconddigit");
    EXPECT_EQ(NewEffects(), "CorrectSound");
    EXPECT_TRUE(ConfirmLive());
    h->TapClip("confirm");
    EXPECT_EQ(Address(), std::string("/page02?") + kAuto + "&firstdigit=0&seconddigit=7");
}

TEST_F(DatePage, OnThe7thAStoredSevenStandsAloneAndConfirmWritesTheTensAsZero) {
    Open(QStringLiteral("numberpage?animate=false&firstdigit=1&seconddigit=7&language=english&autocorrect=true"), OnDay(7));
    EXPECT_EQ(Placed(0), nullptr);
    ASSERT_NE(Placed(1), nullptr);
    EXPECT_PRED2(At, Placed(1), SlotPlace("seconddigit"));
    EXPECT_TRUE(ConfirmLive());
    h->TapClip("confirm");
    // Both keys were already in the address, so their values change where they stand: the stored 1
    // becomes 0 and the order is kept.
    EXPECT_EQ(Address(), "/page02?animate=false&firstdigit=0&seconddigit=7&language=english&autocorrect=true");
}

TEST_F(DatePage, ThePageKeepsItsSingleSlotPastMidnightAndJudgesByTheNewDay) {
    Open(QStringLiteral("numberpage?") + kAuto, QDateTime(QDate(2027, 1, 9), QTime(23, 59, 58)));
    ASSERT_TRUE(page->singledigitcase);
    h->Advance(3000);
    // It is now the 10th, which one slot with its tens fixed at 0 cannot show: 09, 00 and 01 are
    // all wrong. The 9 would have been right before midnight, so this proves that the day is read
    // at the drop and the layout at the opening.
    for (int d : {9, 0, 1}) {
        DropOn(Key(d), "seconddigit");
        EXPECT_EQ(NewEffects(), "ErrorSound") << d;
        h->Advance(1600);
    }
    EXPECT_FALSE(C("firstdigit")->Visible());
}

TEST_F(DatePage, TheClockIsReadAtEachDropAcrossTheMonthsEnd) {
    Open(QStringLiteral("numberpage?") + kAuto, QDateTime(QDate(2027, 1, 31), QTime(23, 59, 58)));
    Put(3, "firstdigit");
    h->Advance(600);  // 23:59:59
    DropOn(Key(1), "seconddigit");
    EXPECT_EQ(NewEffects(), "CorrectSound");
    h->Advance(400);
    // Only the units tile is taken away, so that putting it back makes 31 once more, this time on
    // the 1st.
    DropAway(Placed(1));
    h->Advance(1600);  // 00:00:01 on 1 February
    // Midnight by itself changes nothing in the slots; the next drop does.
    EXPECT_EQ(page->First(), 3);
    DropOn(Key(1), "seconddigit");
    EXPECT_EQ(NewEffects(), "ErrorSound");
    EXPECT_EQ(page->First(), -1) << "both slots emptied";
    EXPECT_EQ(page->Second(), -1);
}

TEST_F(DatePage, ADigitPickedUpAgainBeforeItArrivesStillBringsOneRefill) {
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    Digit* four = Key(4);
    DropOn(four, "firstdigit");
    h->Advance(100);
    EXPECT_EQ(Key(4), nullptr) << "the dropped tile left the keypad at the drop";
    EXPECT_FALSE(PicksUp(Key(5))) << "the keypad is locked until the refill";
    // Picked up again on its way and taken to the units slot.
    h->Advance(50);
    // The second drop redirects a tile that is still gliding. It must free the tens slot and must
    // not order a second replacement.
    DropOn(four, "seconddigit");
    h->Advance(200);
    ASSERT_NE(Key(4), nullptr);
    EXPECT_NE(Key(4), four);
    EXPECT_EQ(page->Second(), 4);
    EXPECT_EQ(page->First(), -1);
    EXPECT_FALSE(ConfirmLive());
    // A language switch now must not make the placed tile a keypad tile again.
    SwitchLanguageAndWait("arabic");
    h->Advance(400);
    ExpectFullTray(kMirrored);
    EXPECT_EQ(four->CurrentFrame(), 4 + 11);
    EXPECT_PRED2(At, four, SlotPlace("seconddigit"));
    // Ten on the keypad and the placed 4. A replacement for each of the two drops would give 12.
    EXPECT_EQ(Digits(), 11);
}

TEST_F(DatePage, ATileOnAFilledSlotMakesTheOldOneVanish) {
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    Put(2, "firstdigit");
    Put(5, "seconddigit");
    EXPECT_TRUE(ConfirmLive());
    const QPointer<Digit> two = Placed(0);
    DropOn(Key(1), "firstdigit");
    // A tile pushed out of its slot goes without a fade, unlike a refused one, so the 15 is
    // complete at the drop.
    EXPECT_TRUE(Gone(two)) << "gone at once";
    EXPECT_TRUE(ConfirmLive()) << "15";
    EXPECT_EQ(page->First(), 1);
    h->Advance(350);
    EXPECT_EQ(Digits(), 12);
    // Confirm follows the new number: 45 is refused, and both placed tiles fade out.
    DropOn(Key(4), "firstdigit");
    EXPECT_FALSE(ConfirmLive());
    EXPECT_EQ(page->First(), -1);
    EXPECT_EQ(page->Second(), -1);
    h->Advance(600);
    EXPECT_EQ(Digits(), 10);
}

TEST_F(DatePage, PlacedDigitsMoveSilentlyFadeAwayAndComeBack) {
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    Put(2, "firstdigit");
    Put(5, "seconddigit");
    // Empties the list of sounds, so that the checks below see only what the moves cause.
    NewSounds();
    // Back onto its own slot: silent, Confirm keeps its state.
    const QPointer<Digit> five = Placed(1);
    DropOn(five, "seconddigit");
    h->Advance(350);
    EXPECT_EQ(NewSounds(), "");
    EXPECT_TRUE(ConfirmLive());
    // Onto the other slot: the tile there vanishes, its own slot is empty.
    const QPointer<Digit> two = Placed(0);
    DropOn(five, "firstdigit");
    EXPECT_TRUE(Gone(two));
    EXPECT_EQ(page->First(), 5);
    EXPECT_EQ(page->Second(), -1);
    EXPECT_FALSE(ConfirmLive());
    EXPECT_EQ(NewSounds(), "");
    h->Advance(350);
    // Away from the slots: it fades in 0.3 s and is gone; the keypad is locked meanwhile.
    DropAway(five);
    EXPECT_FALSE(ConfirmLive());
    h->Advance(150);
    EXPECT_FALSE(PicksUp(Key(3)));
    // 350 ms in all, past the end of the fade, which is also when the keypad opens again.
    h->Advance(200);
    EXPECT_TRUE(Gone(five));
    EXPECT_EQ(page->First(), -1);
    EXPECT_TRUE(PicksUp(Key(3)));
    EXPECT_EQ(NewSounds(), "EN_Three");
    h->Advance(400);
    EXPECT_EQ(Digits(), 10);
}

TEST_F(DatePage, TheTensSlotWinsWhenATileIsNearBothSlots) {
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    // The slots moved within 40 of one point for this case.
    C("seconddigit")->SetX(C("firstdigit")->X() + 60);
    const QPointF between = (C("firstdigit")->Centre() + C("seconddigit")->Centre()) / 2;
    // Both slots are in reach of this point, so the drop must settle on one of them and leave the
    // other empty.
    DragCentreTo(Key(2), between);
    h->Advance(350);
    EXPECT_EQ(page->First(), 2);
    EXPECT_EQ(page->Second(), -1);
}

TEST_F(DatePage, ADigitDroppedWhileARefusedOneFadesLandsAndStays) {
    Open(QStringLiteral("numberpage?") + kQuery, OnDay(15));
    Put(4, "firstdigit");
    DropOn(Key(4), "seconddigit");  // 44: refused, both fade for 0.5 s
    h->Advance(350);
    // The refused 4 is still fading at this very slot. When its fade ends it may remove only
    // itself, not the new 2 and not the slot's answer. Without the error blink the keypad is
    // usable as soon as the replacement stands.
    Put(2, "firstdigit");
    h->Advance(400);
    ASSERT_NE(Placed(0), nullptr);
    EXPECT_DOUBLE_EQ(Placed(0)->Alpha(), 1);
    EXPECT_EQ(page->First(), 2);
}

TEST_F(DatePage, TheDayChangeStopSendsADraggedDigitBackWhereItCameFrom) {
    Open(QStringLiteral("numberpage?") + kQuery + "&firstdigit=1&seconddigit=2", OnDay(15));
    const std::pair<Clip*, QPointF> cases[] = {{Placed(0), SlotPlace("firstdigit")}, {Key(7), kLatin[7]}};
    for (const auto& [tile, place] : cases) {
        const QPointF at = tile->Centre();
        h->Press(at.x(), at.y());
        h->Move(at.x() + 200, at.y() + 200);
        // Ends the drag while the button is still down. The release that follows must find nothing
        // to drop, or the tile would leave its place again.
        page->StopMouseInput();
        h->Advance(350);
        h->Release(at.x() + 200, at.y() + 200);
        EXPECT_PRED2(At, tile, place);
    }
    EXPECT_EQ(page->First(), 1);
    EXPECT_TRUE(ConfirmLive());
}

TEST_F(DatePage, BackKeepsTheStoredDigitsAndPickUpsSpeakInTheNarrationLanguage) {
    Open(QStringLiteral("numberpage?") + kQuery + "&firstdigit=1&seconddigit=2", OnDay(15));
    // 3 before the stored 2 makes 32, which is refused and empties both slots. Back must still
    // pass on the 1 and 2 the page was opened with.
    Put(3, "firstdigit");
    h->TapClip("back");
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&firstdigit=1&seconddigit=2");
    for (const char* audio : {"arabic", "lebanese", "french"}) {
        Open(QStringLiteral("numberpage?language=english&season=fall&audio=") + audio);
        PicksUp(Key(0));
        // Lets the tile settle at its home again, so that the keypad is open for the next one.
        h->Advance(400);
        PicksUp(Key(9));
        const QString prefix = Language::Find(QString::fromLatin1(audio))->prefix;
        EXPECT_EQ(NewSounds(), (prefix + "Zero," + prefix + "Nine").toStdString());
    }
}

}  // namespace

namespace {

TEST_F(DatePage, ADisplaySwitchRedrawsPlacedDigitsWhereTheyStandInEveryDirection) {
    const char* languages[] = {"french", "english", "arabic", "lebanese"};
    for (const char* from : languages) {
        for (const char* to : languages) {
            // Both pointers come from the same array, so comparing addresses is enough to skip a
            // language paired with itself.
            if (from == to) continue;
            Open(QStringLiteral("numberpage?language=%1&audio=%1&season=fall&firstdigit=2&seconddigit=8").arg(from), OnDay(15));
            Put(1, "firstdigit");  // 18, and a refill made in the old language
            SwitchLanguageAndWait(to);
            const Language* l = Language::Find(QString::fromLatin1(to));
            // Glyphs and layout are separate properties of a language: this picks the frames,
            // while rightToLeft picks the homes.
            const int set = l->digits == DigitGlyphs::Eastern ? 11 : 1;
            ExpectFullTray(l->rightToLeft ? kMirrored : kLatin);
            for (int d = 0; d < 10; ++d) EXPECT_EQ(Key(d)->CurrentFrame(), d + set) << from << " to " << to;
            ASSERT_NE(Placed(0), nullptr);
            ASSERT_NE(Placed(1), nullptr);
            EXPECT_EQ(Placed(0)->CurrentFrame(), 1 + set);
            EXPECT_EQ(Placed(1)->CurrentFrame(), 8 + set);
            // The keypad may change sides in the switch, but the slots and the tiles in them stay
            // put; only their glyphs change.
            EXPECT_PRED2(At, Placed(0), SlotPlace("firstdigit"));
            EXPECT_PRED2(At, Placed(1), SlotPlace("seconddigit"));
            for (const char* n : {"date", "title", "confirm", "autotext"}) EXPECT_EQ(C(QLatin1String(n))->CurrentFrame(), l->frame) << n;
        }
    }
}

TEST_F(DatePage, GarbageInTheOtherKeysGivesAUsablePage) {
    // A display language that is none of the four: each key still shows its own digit.
    Open("numberpage?language=klingon&audio=klingon&season=nowhere&autocorrect=TRUE&firstdigit=1&seconddigit=5", OnDay(7));
    EXPECT_FALSE(page->singledigitcase) << "only the exact word true turns auto-correction on";
    for (int d = 0; d < 10; ++d) EXPECT_EQ(Key(d)->CurrentFrame(), d + 1);
    ExpectFullTray(kLatin);
    PicksUp(Key(4));
    EXPECT_EQ(NewSounds(), "") << "no narration language, no word";
    h->Advance(400);
    // 0 replaces the stored 1 and makes 05, which the range allows, so the 5 stays until the 7
    // takes its place.
    Put(0, "firstdigit");
    Put(7, "seconddigit");
    EXPECT_EQ(NewEffects(), "") << "not judged";
    EXPECT_TRUE(ConfirmLive());
    h->TapClip("confirm");
    // Values the page does not understand are passed on unchanged, and the digits are replaced
    // where they stand.
    EXPECT_EQ(Address(), "/page02?language=klingon&audio=klingon&season=nowhere&autocorrect=TRUE&firstdigit=0&seconddigit=7");
}

}  // namespace
