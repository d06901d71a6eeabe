/*
 * Exercises the today, tomorrow and yesterday pages from the opening to the way back to the board:
 * tile places and frames, drops, judging, speech, language switches and the change of day. A
 * weekday is a code from 0 for Monday to 6 for Sunday, and that code indexes the name lists and
 * the rings and is the value stored in the address. Most tests open a page, drag a tile, advance
 * the harness's time and then compare the slot, the tray and Confirm. The waits matter: a glide
 * takes 0.3 s and a wrong answer blinks for 1.5 s, and what can be picked up depends on which of
 * them is running. The last test starts on the board instead, with a harness of its own.
 */
#include "Harness.h"
#include "QuestionPageFixture.h"
#include "app/AppRoot.h"
#include "pages/board/Page02.h"
#include "pages/questions/weekday/ChooseTodayPage.h"
#include "pages/questions/weekday/ChooseTomorrowPage.h"
#include "pages/questions/weekday/ChooseYesterdayPage.h"
#include "platform/Clip.h"
#include "platform/Timer.h"
#include "widgets/LanguageAudioWidget.h"

#include <QLineF>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The tiles' instance names by weekday code; kClasses below has their class names in the same
// order. Reordering one list would break the match with the stored codes.
const QStringList kDays = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
enum WeekdayCode { kMon, kTue, kWed, kThu, kFri, kSat, kSun };
const QStringList kClasses = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The ring of home positions, Monday to Sunday.
using Ring = std::array<QPointF, 7>;
const Ring kLatinRing = {{{181.5, 359.4}, {209.4, 197.1}, {417.3, 100}, {625.3, 198},
                          {651.9, 358.8}, {521.7, 502.1}, {315.8, 502.1}}};
// The Latin ring mirrored left to right: Monday changes places with Friday, Tuesday with Thursday
// and Saturday with Sunday, while Wednesday stays at the top.
const Ring kLebaneseRing = {{{651.9, 358.8}, {625.3, 198}, {417.3, 100}, {209.4, 197.1},
                             {181.5, 359.4}, {315.8, 502.1}, {521.7, 502.1}}};
// The Lebanese ring moved on by one day: Monday stands where Tuesday does there, and Sunday takes
// Monday's place at (651.9, 358.8).
const Ring kArabicRing = {{{625.3, 198}, {417.3, 100}, {209.4, 197.1}, {181.5, 359.4},
                           {315.8, 502.1}, {521.7, 502.1}, {651.9, 358.8}}};

// From a tile's position to its centre; needed where a test must work out the pointer for a tile
// held by its corner.
const QPointF kTileHalf(90, 55);

// Where a tile stands, to a hundredth of a unit.
bool NotAt(const Clip* tile, QPointF place) { return !At(tile, place); }
// Added to the slot's position, not its centre, to get where a tile in the slot stands.
const QPointF kSlotOffset(-5, -1);

const char* kQuery = "animate=false&language=english&season=winter&autocorrect=false&audio=english";

// A weekday page opened through the router on a harness of its own.
class WeekdayPage : public QuestionPageFixture<WeekdayQuestionPage> {
protected:
    // Finds the slot on whichever of the three pages is open, so the tests need not know its key.
    // The class is checked as well as the name, and the result is null if nothing fits.
    Clip* Slot() const {
        for (const char* key : {"today", "tomorrow", "yesterday"})
            if (Clip* s = C(QString::fromLatin1(key)); s && s->ClassName() == "WeekDayEmpty") return s;
        return nullptr;
    }
    // Gives the tile now in the slot, under whichever of the three names it has, or null when the
    // slot is empty.
    Clip* SlotTile() const {
        for (const char* key : {"oldtoday", "oldtomorrow", "oldyesterday"})
            if (Clip* t = C(QString::fromLatin1(key))) return t;
        return nullptr;
    }
    QPointF SlotCentre() const { return Slot()->Centre(); }
    QPointF SlotPlace() const { return Slot()->pos() + kSlotOffset; }
    Clip* Field(int code) const { return page->TrayTile(code); }
    void DropOnSlot(Clip* tile) { DragCentreTo(tile, SlotCentre()); }
    // The code of the day in the slot, or -1 for none.
    int Answer() const { return page->AnswerCode(); }
};

struct RingCase {
    const char* language;
    const Ring* ring;
    // By weekday code, as they stand right after the opening; a later switch can give other
    // frames.
    std::array<int, 7> frames;
    int languageFrame;  // of date, title, confirm and autotext
};

// Under Arabic, Friday and Sunday open on frame 7 and the other days on 3. In the other languages
// all seven tiles share the language's frame.
const RingCase kRings[] = {{"french", &kLatinRing, {1, 1, 1, 1, 1, 1, 1}, 1},
                           {"english", &kLatinRing, {2, 2, 2, 2, 2, 2, 2}, 2},
                           {"arabic", &kArabicRing, {3, 3, 3, 3, 7, 3, 7}, 3},
                           {"lebanese", &kLebaneseRing, {4, 4, 4, 4, 4, 4, 4}, 4}};

TEST_F(WeekdayPage, EachLanguageOpensOnItsRingAndFrames) {
    for (const RingCase& c : kRings) {
        Open(QStringLiteral("todaypage?language=%1&audio=%1&season=fall").arg(c.language));
        for (int code = 0; code < 7; ++code) {
            Clip* tile = Field(code);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->Name(), kDays[code]);
            EXPECT_EQ(tile->ClassName(), kClasses[code]);
            EXPECT_PRED2(At, tile, (*c.ring)[size_t(code)]) << c.language << " " << kDays[code].toStdString();
            EXPECT_EQ(tile->CurrentFrame(), c.frames[size_t(code)]) << c.language << " " << kDays[code].toStdString();
            EXPECT_GT(QLineF(tile->Centre(), SlotCentre()).length(), 40) << "every home is off the slot";
        }
        for (const char* n : {"date", "title", "confirm", "autotext"})
            EXPECT_EQ(C(n)->CurrentFrame(), c.languageFrame) << n;
        EXPECT_EQ(SlotTile(), nullptr);
        EXPECT_EQ(Answer(), -1);
    }
}

TEST_F(WeekdayPage, AnEmptySlotLeavesConfirmDimAndInert) {
    Open(QStringLiteral("todaypage?") + kQuery);
    // Half alpha is only the look; the tap below checks that Confirm has no effect either.
    EXPECT_DOUBLE_EQ(C("confirm")->Alpha(), 0.5);
    const std::string before = Address();
    h->TapClip("confirm");
    EXPECT_EQ(Address(), before);
    EXPECT_EQ(h->PageClass(), "ChooseTodayPage");
}

struct StoredCase {
    const char* value;
    int code;  // -1: no answer
};

TEST_F(WeekdayPage, AStoredAnswerStandsInTheSlotUnjudgedAndItsTrayTileIsGone) {
    // Text that is no number counts as 0 and so as Monday, unlike on the year page. 7 is one past
    // Sunday; it, negative and oversized numbers and an empty value give no answer.
    const StoredCase cases[] = {{"4", 4}, {"0", 0}, {"6", 6}, {"abc", 0}, {"7", -1},
                                {"-1", -1}, {"99999999999999999999", -1}, {"", -1}};
    for (const StoredCase& c : cases) {
        // Wrong by the clock (a Saturday) and with auto-correction on: still not judged.
        Open(QStringLiteral("todaypage?language=arabic&audio=arabic&season=fall&autocorrect=true&today=%1").arg(c.value));
        // Standing in the slot from the start is not a drop: neither speech nor an effect is
        // heard, even though auto-correction is on.
        EXPECT_TRUE(NewSounds().empty()) << c.value;
        EXPECT_EQ(Answer(), c.code) << c.value;
        EXPECT_EQ(ConfirmLive(), c.code >= 0) << c.value;
        if (c.code < 0) {
            EXPECT_EQ(SlotTile(), nullptr) << c.value;
            // With no usable answer all seven tiles must be in the tray, and the checks below,
            // which need a slot tile, are skipped.
            for (int code = 0; code < 7; ++code) EXPECT_NE(Field(code), nullptr) << c.value;
            continue;
        }
        Clip* tile = SlotTile();
        ASSERT_NE(tile, nullptr) << c.value;
        EXPECT_EQ(tile->ClassName(), kClasses[c.code]);
        EXPECT_EQ(tile->CurrentFrame(), 7) << "a tile carried in under Arabic opens on frame 7";
        EXPECT_PRED2(At, tile, SlotPlace());
        EXPECT_EQ(Field(c.code), nullptr);
        int shown = 0;
        // Counted by class, because the tile in the slot has a different name from the one it
        // bears in the tray.
        for (Clip* child : page->ChildClips()) shown += child->ClassName() == kClasses[c.code] ? 1 : 0;
        EXPECT_EQ(shown, 1) << "the tile exists once, in the slot";
    }
}

TEST_F(WeekdayPage, TheArabicOpeningShowsFridayInTheSlotAndSundayOnFrame7) {
    Open("todaypage?language=arabic&audio=arabic&season=fall&today=4");
    EXPECT_EQ(SlotTile()->ClassName(), "Friday");
    EXPECT_EQ(SlotTile()->CurrentFrame(), 7);
    EXPECT_EQ(page->TrayTile(kFri), nullptr);
    EXPECT_PRED2(At, page->TrayTile(kSun), QPointF(651.9, 358.8));
    EXPECT_EQ(page->TrayTile(kSun)->CurrentFrame(), 7);
    for (Clip* t : {page->TrayTile(kMon), page->TrayTile(kTue), page->TrayTile(kWed), page->TrayTile(kThu), page->TrayTile(kSat)})
        EXPECT_EQ(t->CurrentFrame(), 3);
    // Dragged home, the carried-in tile keeps frame 7 and stands at Friday's Arabic home.
    Clip* friday = SlotTile();
    DropAway(friday);
    h->Advance(400);
    // The same clip becomes the tray tile again; no new one is made for the day.
    EXPECT_EQ(page->TrayTile(kFri), friday);
    EXPECT_PRED2(At, friday, kArabicRing[4]);
    // Going home moves a tile but does not choose its frame anew, so Friday stays on 7.
    EXPECT_EQ(friday->CurrentFrame(), 7);
    EXPECT_EQ(Answer(), -1);
    EXPECT_FALSE(ConfirmLive());
}

TEST_F(WeekdayPage, TheNoticeHidesOnlyForFalseAndTheSeasonPicksTheBackground) {
    struct Case {
        const char* query;
        bool notice;
        const char* layer;  // the one shown, or none
    };
    // Only the exact word false hides the notice; an empty value, a missing one and FALSE all show
    // it. The season is matched by case too, so Fall shows no layer at all.
    const Case cases[] = {{"autocorrect=false&season=winter", false, "winter"},
                          {"autocorrect=true&season=spring", true, "spring"},
                          {"season=summer", true, "summer"},
                          {"autocorrect=&season=fall", true, "fall"},
                          {"autocorrect=FALSE&season=Fall", true, ""},
                          {"autocorrect=false", false, ""}};
    for (const Case& c : cases) {
        Open(QStringLiteral("yesterdaypage?language=english&audio=english&") + c.query);
        EXPECT_EQ(C("autotext")->Visible(), c.notice) << c.query;
        QStringList shown;
        for (Clip* layer : C("background")->ChildClips())
            if (layer->Visible()) shown << layer->Name();
        // The names of all visible layers are joined, so two layers showing at once would fail as
        // well as the wrong one.
        EXPECT_EQ(shown.join(',').toStdString(), c.layer) << c.query;
    }
}

// A release dx design units to the side of the slot's centre, on a given screen, and whether it
// should count as a drop.
struct DistanceCase {
    const char* name;
    double dx;
    QSize screen;
    bool drops;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class WeekdayDropDistance : public WeekdayPage, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(WeekdayDropDistance, OnlyCentresStrictlyNearerThan40Drop) {
    const DistanceCase& c = GetParam();
    Open(QStringLiteral("todaypage?") + kQuery, c.screen);
    Clip* tile = page->TrayTile(kWed);
    // The shift is horizontal only, so the distance between the centres is exactly the size of dx.
    DragCentreTo(tile, SlotCentre() + QPointF(c.dx, 0));
    h->Advance(350);
    if (c.drops) {
        EXPECT_PRED2(At, tile, SlotPlace());
        EXPECT_EQ(SlotTile(), tile);
        // Dropping renames the tile after the slot's key, which is what SlotTile looks for.
        EXPECT_EQ(tile->Name(), "oldtoday");
        EXPECT_EQ(Answer(), 2);
        EXPECT_EQ(page->TrayTile(kWed), nullptr);
        EXPECT_TRUE(ConfirmLive());
    } else {
        EXPECT_PRED2(At, tile, kLatinRing[2]);
        EXPECT_EQ(SlotTile(), nullptr);
        EXPECT_EQ(Answer(), -1);
        // After a miss the tray still holds the very same tile and no answer is left behind.
        EXPECT_EQ(page->TrayTile(kWed), tile);
        EXPECT_FALSE(ConfirmLive());
    }
}

// A height of 600 scales the 768 design units by 0.78125. There 40.01 units are about 31.26 pixels
// and must still miss, so the limit has to be applied in design units and not in pixels.
INSTANTIATE_TEST_SUITE_P(Pages, WeekdayDropDistance,
                         ::testing::Values(DistanceCase{"JustInside", 39.99, {1024, 768}, true},
                                           DistanceCase{"Exactly40", 40, {1024, 768}, false},
                                           // 40 design units are 31.25 pixels here.
                                           DistanceCase{"JustInsideOnASmallScreen", -39.99, {1024, 600}, true},
                                           DistanceCase{"JustOutsideOnASmallScreen", -40.01, {1024, 600}, false},
                                           DistanceCase{"OnTheCentre", 0, {1280, 800}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeekdayPage, TheDistanceIsTakenBetweenCentresNotFromThePointer) {
    Open(QStringLiteral("todaypage?") + kQuery);
    Clip* tile = page->TrayTile(kMon);
    // Four units inside the tile's top left corner, so the press lands on the tile but far from
    // its centre.
    const QPointF corner = tile->pos() + QPointF(4, 4);
    // Grabbed by its corner and let go with the pointer on the slot's centre: the tile's centre
    // is far off, so it goes home.
    h->Press(corner.x(), corner.y());
    // The tile's centre stays (86, 51) away from the pointer, about 100 units from the slot's
    // centre and well over the limit of 40.
    h->Move(SlotCentre().x(), SlotCentre().y());
    h->Release(SlotCentre().x(), SlotCentre().y());
    h->Advance(350);
    EXPECT_PRED2(At, tile, kLatinRing[0]);
    EXPECT_EQ(Answer(), -1);
    // Let go with the pointer far off the slot but the tile's centre on it: it drops.
    const QPointF pointer = SlotCentre() - kTileHalf + QPointF(4, 4);
    h->Press(corner.x(), corner.y());
    h->Move(pointer.x(), pointer.y());
    h->Release(pointer.x(), pointer.y());
    h->Advance(350);
    EXPECT_EQ(Answer(), 0);
    EXPECT_PRED2(At, tile, SlotPlace());
}

TEST_F(WeekdayPage, ATrayTileDroppedOnAFilledSlotSendsTheOldOneHome) {
    Open(QStringLiteral("todaypage?") + kQuery);
    Clip* monday = page->TrayTile(kMon);
    Clip* tuesday = page->TrayTile(kTue);
    DropOnSlot(monday);
    h->Advance(350);
    // About 22 units off the centre, which is inside the limit of 40, so this is a drop.
    DragCentreTo(tuesday, SlotCentre() + QPointF(20, 10));
    // Both glide in 0.3 s; the tray is open again at once.
    h->Advance(150);
    EXPECT_PRED2(NotAt, monday, kLatinRing[0]);
    EXPECT_PRED2(NotAt, tuesday, SlotPlace());
    // Monday is a tray tile from the moment it is displaced, although it has not arrived yet.
    EXPECT_EQ(page->TrayTile(kMon), monday);
    // Drops the words spoken by the earlier pick-ups, so that only Monday's new press is heard
    // below.
    h->Sounds().TakeNew();
    h->Press(monday->Centre().x(), monday->Centre().y());
    EXPECT_EQ(NewSounds(), "EN_Monday") << "the tile on its way home can be picked up at once";
    h->Release(monday->Centre().x(), monday->Centre().y());
    // The release sends Monday home once more, so a full glide has to pass again.
    h->Advance(350);
    EXPECT_PRED2(At, monday, kLatinRing[0]);
    EXPECT_PRED2(At, tuesday, SlotPlace());
    EXPECT_EQ(SlotTile(), tuesday);
    EXPECT_EQ(Answer(), 1);
    EXPECT_TRUE(ConfirmLive());
}

TEST_F(WeekdayPage, AWrongTileOnAFilledSlotLeavesBothAtHomeAndTheSlotEmpty) {
    // Saturday: Saturday is right for today, Sunday is wrong.
    Open("todaypage?language=english&audio=english&season=fall&autocorrect=true&today=5");
    Clip* saturday = SlotTile();
    Clip* sunday = page->TrayTile(kSun);
    // Sunday is wrong on a Saturday and does not get the slot, but it has already pushed out
    // Saturday, which does not come back either.
    DropOnSlot(sunday);
    EXPECT_EQ(NewEffects(), "ErrorSound");
    // Waits out the 1.5 s of blinking, after which both tiles have to be home.
    h->Advance(1600);
    EXPECT_PRED2(At, sunday, kLatinRing[6]);
    EXPECT_PRED2(At, saturday, kLatinRing[5]);
    EXPECT_EQ(page->TrayTile(kSat), saturday);
    EXPECT_EQ(page->TrayTile(kSun), sunday);
    EXPECT_EQ(SlotTile(), nullptr);
    EXPECT_EQ(Answer(), -1);
    EXPECT_FALSE(ConfirmLive());
}

TEST_F(WeekdayPage, AfterAMissOnlyTheSlotTileCanBePickedUpUntilTheTileIsHome) {
    Open(QStringLiteral("todaypage?") + kQuery + "&today=3");
    Clip* thursday = SlotTile();
    // A release far from the slot; Monday now glides home for 0.3 s and the tray stays locked for
    // that long.
    DropAway(page->TrayTile(kMon));
    h->Advance(100);
    // Clears Monday's word, so the check after the failed pick hears only what that pick made.
    NewSounds();
    EXPECT_FALSE(PicksUp(page->TrayTile(kFri))) << "tray tiles are locked while the missed tile glides home";
    EXPECT_TRUE(NewSounds().empty());
    // The slot tile still can: dropped back on the slot, it stays the answer.
    EXPECT_TRUE(PicksUp(thursday));
    DropOnSlot(thursday);
    EXPECT_EQ(Answer(), 3);
    // With the 100 ms above this makes 400 ms, past the end of the glide and so past the lock.
    h->Advance(300);
    EXPECT_TRUE(PicksUp(page->TrayTile(kFri)));
    // Only Friday is heard: picking up Thursday from the slot and dropping it back made no sound.
    EXPECT_EQ(NewSounds(), "EN_Friday");
}

TEST_F(WeekdayPage, ATileDraggedOutOfTheSlotCanBePickedUpAgainOnItsWayHome) {
    Open(QStringLiteral("todaypage?") + kQuery + "&today=3");
    Clip* thursday = SlotTile();
    DropAway(thursday);
    // The answer is gone at the release itself and does not wait for the end of the glide.
    EXPECT_EQ(Answer(), -1);
    EXPECT_FALSE(ConfirmLive());
    h->Advance(100);
    // Another tray tile is still locked at this moment, while the gliding one can be caught.
    EXPECT_FALSE(PicksUp(page->TrayTile(kMon)));
    EXPECT_TRUE(PicksUp(thursday));
    // Thursday was picked up twice but is heard once, since the first time it was still the slot
    // tile, which is silent.
    EXPECT_EQ(NewSounds(), "EN_Thursday") << "it is a tray tile again";
    h->Advance(350);
    EXPECT_PRED2(At, thursday, kLatinRing[3]);
    EXPECT_TRUE(PicksUp(page->TrayTile(kMon)));
}

// A time in milliseconds since the wrong drop and whether the error mark shows then.
struct BlinkSample {
    int ms;
    bool shown;
};

TEST_F(WeekdayPage, AWrongAnswerBlinksForOneAndAHalfSecondsWhileThePageTakesNoInput) {
    Open("todaypage?language=english&audio=english&season=fall&autocorrect=true");
    Clip* error = C("error");
    EXPECT_FALSE(error->Visible());
    DropOnSlot(page->TrayTile(kMon));
    // The press gives the word and the release the effect, in that order, and the effect is played
    // at a tenth of the volume.
    const auto played = h->Sounds().TakeNew();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "EN_Monday");
    EXPECT_EQ(played[1].name, "ErrorSound");
    EXPECT_DOUBLE_EQ(played[1].volume, 0.1);
    EXPECT_TRUE(error->Visible());
    EXPECT_EQ(page->ChildClips().last(), error) << "the mark is on top";
    EXPECT_FALSE(ConfirmLive());

    // Toggles at 0.3, 0.6, 0.9, 1.2 and 1.5 s; sampled between the toggles (a frame of start-up
    // latency allowed). Meanwhile no tap reaches a tile, a button, the clock or the widget.
    const BlinkSample samples[] = {{150, true}, {450, false}, {750, true}, {1050, false}, {1350, true}};
    // Compared after the taps on the buttons to show that none of them led away from the page.
    const std::string address = Address();
    int at = 0;
    for (const BlinkSample& s : samples) {
        // The samples count from the drop, so only the difference to the previous one is advanced:
        // 150 ms, then 300 ms each time.
        h->Advance(s.ms - at);
        at = s.ms;
        EXPECT_EQ(error->Visible(), s.shown) << s.ms;
        EXPECT_FALSE(PicksUp(page->TrayTile(kTue))) << s.ms;
        for (const char* control : {"back", "horloge", "newwidget"}) h->TapClip(control);
        EXPECT_EQ(Address(), address) << s.ms;
        // The address would not show an opened language panel, so the widget is asked itself.
        EXPECT_FALSE(dynamic_cast<LanguageAudioWidget*>(C("newwidget"))->isopen);
        EXPECT_TRUE(NewSounds().empty()) << s.ms;
    }
    // Goes on to 1.65 s, just past the last toggle at 1.5 s; the mark is then hidden and input
    // works again.
    h->Advance(1650 - at);
    EXPECT_FALSE(error->Visible());
    EXPECT_PRED2(At, page->TrayTile(kMon), kLatinRing[0]);
    EXPECT_TRUE(PicksUp(page->TrayTile(kTue)));
    h->TapClip("back");
    EXPECT_EQ(h->PageClass(), "Page02");
}

struct JudgeCase {
    const char* route;
    int rightCode;  // with the clock on a Sunday
};

TEST_F(WeekdayPage, OnASundayEachPageAcceptsOnlyItsDay) {
    // Sunday is the last code, so tomorrow has to wrap round to 0 while yesterday is simply 5.
    const JudgeCase cases[] = {{"todaypage", 6}, {"tomorrowpage", 0}, {"yesterdaypage", 5}};
    const QDateTime sunday(QDate(2026, 12, 27), QTime(9, 0));
    for (const JudgeCase& c : cases) {
        for (int code = 0; code < 7; ++code) {
            Open(QStringLiteral("%1?language=french&audio=french&season=fall&autocorrect=true").arg(c.route), {1024, 768},
                 sunday);
            Clip* tile = Field(code);
            DropOnSlot(tile);
            const bool right = code == c.rightCode;
            EXPECT_EQ(NewEffects(), std::string(right ? "CorrectSound" : "ErrorSound")) << c.route << " " << code;
            // A right tile needs only the glide, but a wrong one is home only after the blinking,
            // so the wait covers the longer case.
            h->Advance(1600);
            EXPECT_EQ(Answer(), right ? code : -1) << c.route << " " << code;
            // A wrong tile ends at its own home in the ring and a right one in the slot.
            EXPECT_PRED2(At, tile, right ? SlotPlace() : kLatinRing[size_t(code)]) << c.route << " " << code;
            EXPECT_EQ(ConfirmLive(), right);
        }
    }
}

TEST_F(WeekdayPage, APageLeftOpenAcrossMidnightJudgesByTheNewDay) {
    // Opened on Saturday at 23:59:50; the drop comes on Sunday.
    Open("todaypage?language=english&audio=english&season=fall&autocorrect=true", {1024, 768},
         QDateTime(QDate(2026, 12, 26), QTime(23, 59, 50)));
    // Fifteen seconds from 23:59:50 lead to five past midnight on Sunday, still without reloading
    // the page.
    h->Advance(15000);
    DropOnSlot(page->TrayTile(kSun));
    // Sunday is right only if the day is read from the clock at the drop; by the day of the
    // opening it would be wrong.
    EXPECT_EQ(NewEffects(), "CorrectSound");
    EXPECT_EQ(Answer(), 6);
}

TEST_F(WeekdayPage, WithoutAutoCorrectionAnyDropEnablesConfirmSilently) {
    // Judging needs the exact word true. It is not the opposite of the notice's rule: with an
    // empty value the notice shows, yet nothing is judged.
    for (const char* value : {"false", "", "TRUE"}) {
        Open(QStringLiteral("todaypage?language=english&audio=english&season=fall&autocorrect=%1").arg(value));
        DropOnSlot(page->TrayTile(kMon));
        EXPECT_TRUE(NewEffects().empty()) << value;
        EXPECT_TRUE(ConfirmLive()) << value;
        EXPECT_FALSE(C("error")->Visible());
    }
}

// The right code of each page on the harness clock's Saturday.
int RightCode(const QString& route) {
    if (route == "todaypage") return kSat;
    // Anything but the today and tomorrow routes counts as yesterday, which is Friday on this
    // clock.
    return route == "tomorrowpage" ? kSun : kFri;
}

// A stored answer that is dropped on its own slot again, with and without auto-correction.
struct ReDropCase {
    const char* route;
    const char* autocorrect;
    int code;
    bool right;  // by the harness clock, a Saturday
};

TEST_F(WeekdayPage, TheSlotTileDroppedAgainTurnsConfirmOffUnlessItIsRight) {
    // The two tomorrow and two yesterday rows differ from today's in their right day, so a page
    // that compared with the wrong day would show up here.
    const ReDropCase cases[] = {{"todaypage", "true", 5, true},      {"todaypage", "false", 5, true},
                                {"todaypage", "true", 2, false},     {"todaypage", "false", 2, false},
                                {"tomorrowpage", "false", 6, true},  {"tomorrowpage", "true", 5, false},
                                {"yesterdaypage", "false", 4, true}, {"yesterdaypage", "false", 5, false}};
    for (const ReDropCase& c : cases) {
        // The key of the stored answer is the route without "page", so todaypage is opened with
        // today=5.
        Open(QStringLiteral("%1?language=english&audio=english&season=fall&autocorrect=%2&%3=%4")
                 .arg(c.route, c.autocorrect, QString(c.route).remove("page"))
                 .arg(c.code));
        Clip* tile = SlotTile();
        ASSERT_NE(tile, nullptr);
        // About 22 units off the centre, so it counts as a drop on the slot and the tile glides
        // back into place.
        DragCentreTo(tile, SlotCentre() + QPointF(20, -10));
        h->Advance(350);
        EXPECT_PRED2(At, tile, SlotPlace()) << c.route << c.code;
        EXPECT_EQ(Answer(), c.code);
        // The re-drop is compared with the clock in either mode. A wrong day turns Confirm off but
        // stays in the slot, with no sound and no error mark.
        EXPECT_EQ(ConfirmLive(), c.right) << c.route << " " << c.autocorrect << " " << c.code;
        EXPECT_TRUE(NewSounds().empty());
        EXPECT_FALSE(C("error")->Visible());
        // A tile from the tray then takes the slot: judged by the clock with auto-correction,
        // taken as it is without.
        const int next = (c.code + 1) % 7;
        const bool judging = QLatin1String(c.autocorrect) == QLatin1String("true");
        // On the tomorrow page with code 5 stored, the next tile is 6, Sunday, which is right; on
        // the today page after 5 it is wrong and the slot ends up empty.
        const bool nextRight = !judging || next == RightCode(c.route);
        DropOnSlot(Field(next));
        EXPECT_EQ(NewEffects(), judging ? (nextRight ? "CorrectSound" : "ErrorSound") : "") << c.route << next;
        h->Advance(1600);
        EXPECT_EQ(Answer(), nextRight ? next : -1) << c.route << " " << next;
        EXPECT_EQ(ConfirmLive(), nextRight) << c.route << " " << next;
        // The tile it replaced is back home in the tray.
        EXPECT_EQ(Field(c.code), tile);
        // The replaced tile goes home even when the new one is refused and leaves the slot empty.
        EXPECT_PRED2(At, tile, kLatinRing[size_t(c.code)]);
    }
}

TEST_F(WeekdayPage, APickedUpTrayTileSpeaksInTheNarrationLanguageAndTheSlotTileSaysNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"french", "FR_Tuesday"}, {"english", "EN_Tuesday"}, {"arabic", "AR_Tuesday"}, {"lebanese", "LB_Tuesday"}};
    for (const auto& [audio, sound] : cases) {
        // The display stays French in all four cases, so the prefix of the sound can only come
        // from the audio parameter.
        Open(QStringLiteral("todaypage?language=french&season=fall&today=0&audio=%1").arg(audio));
        EXPECT_TRUE(PicksUp(SlotTile()));
        EXPECT_TRUE(NewSounds().empty()) << audio;
        PicksUp(page->TrayTile(kTue));
        // Lets the released tile get home and the tray unlock, since the second pick-up would
        // otherwise be refused.
        h->Advance(350);
        PicksUp(page->TrayTile(kTue));
        // The recording player never ends a sound: nothing stops the first word.
        const auto played = h->Sounds().TakeNew();
        // Two entries, one for each pick of Tuesday; the slot tile, picked up before them, added
        // none.
        ASSERT_EQ(played.size(), 2u) << audio;
        for (const auto& e : played) {
            EXPECT_FALSE(e.stop);
            EXPECT_EQ(e.name.toStdString(), sound);
            EXPECT_DOUBLE_EQ(e.volume, 1.0);
        }
    }
    Open("todaypage?language=french&season=fall&audio=klingon");
    PicksUp(page->TrayTile(kTue));
    // An unknown narration language means silence; neither the display language nor a default
    // steps in.
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(WeekdayPage, ADisplaySwitchReframesEveryTileAndMovesOnlyTheTray) {
    Open("todaypage?language=english&audio=english&season=fall&today=1");
    Clip* tuesday = SlotTile();
    SwitchLanguageAndWait("lebanese");
    EXPECT_EQ(page->selectedlanguage, "lebanese");
    // Only the display was chosen in the panel, and the narration followed it.
    EXPECT_EQ(page->selectedaudio, "lebanese");
    EXPECT_PRED2(At, tuesday, SlotPlace());
    EXPECT_EQ(tuesday->CurrentFrame(), 4);
    for (int code = 0; code < 7; ++code) {
        // Tuesday is in the slot and has no tray tile, so Field would give null for it.
        if (code == 1) continue;
        EXPECT_PRED2(At, Field(code), kLebaneseRing[size_t(code)]) << code;
        EXPECT_EQ(Field(code)->CurrentFrame(), 4);
    }
    for (const char* n : {"date", "title", "confirm", "autotext"}) EXPECT_EQ(C(n)->CurrentFrame(), 4) << n;
    // A Tuesday dragged home now goes to its Lebanese place.
    DropAway(tuesday);
    h->Advance(350);
    // The home is looked up when the tile is sent there, under the language of that moment, and
    // not remembered from the opening.
    EXPECT_PRED2(At, tuesday, kLebaneseRing[1]);
}

TEST_F(WeekdayPage, OkWithoutAChangeUnderArabicPutsEveryTileOnFrame3) {
    Open("todaypage?language=arabic&audio=arabic&season=fall&today=6");
    // Shows the opening frame first, so that the 3 checked after OK is known to be a change.
    EXPECT_EQ(page->TrayTile(kFri)->CurrentFrame(), 7);
    h->TapClip("newwidget");
    h->TapClip("newwidget/panel/ok");
    EXPECT_EQ(SlotTile()->CurrentFrame(), 3);
    // Sunday, code 6, stands in the slot and was checked above, so the loop ends at Saturday.
    for (int code = 0; code < 6; ++code) EXPECT_EQ(Field(code)->CurrentFrame(), 3) << code;
}

TEST_F(WeekdayPage, ASwitchDuringTheGlideHomeReAimsItAndTheLockStillEnds) {
    Open(QStringLiteral("todaypage?") + kQuery);
    Clip* monday = page->TrayTile(kMon);
    DropAway(monday);
    // The glide of 0.3 s is about a third done when the language changes.
    h->Advance(96);
    SwitchLanguage("lebanese");
    // The tile is on its way to its Lebanese home and arrives when the glide was due to end.
    h->Advance(150);
    // About 246 ms into the glide: Monday is not there yet and the tray is still locked.
    EXPECT_PRED2(NotAt, monday, kLebaneseRing[0]);
    EXPECT_FALSE(PicksUp(page->TrayTile(kFri)));
    h->Advance(80);
    // About 326 ms after the release. A glide begun anew at the switch would have run for only 230
    // ms and could not have arrived.
    EXPECT_PRED2(At, monday, kLebaneseRing[0]);
    EXPECT_PRED2(At, page->TrayTile(kFri), kLebaneseRing[4]);
    NewSounds();
    EXPECT_TRUE(PicksUp(page->TrayTile(kFri))) << "the end of the glide unlocked the tray";
    EXPECT_EQ(NewSounds(), "LB_Friday");
}

TEST_F(WeekdayPage, NavigationCarriesTheQueryWithThePagesLanguages) {
    struct Case {
        const char* open;
        const char* action;
        const char* expected;
    };
    // The languages are updated where the query has them, and audio is not added where it is
    // missing. Confirm replaces the day in place or appends it; Back and the clock leave the
    // stored value alone, even the unusable 9.
    const Case cases[] = {
        {"todaypage?language=english&today=2&audio=english", "back", "page02?language=french&today=2&audio=french"},
        {"todaypage?language=english&today=2&audio=english", "confirm", "page02?language=french&today=3&audio=french"},
        {"todaypage?language=english&audio=english&season=fall", "confirm",
         "page02?language=french&audio=french&season=fall&today=3"},
        {"tomorrowpage?language=english&audio=english", "confirm", "page02?language=french&audio=french&tomorrow=3"},
        {"yesterdaypage?yesterday=9&language=english", "horloge", "clock?yesterday=9&language=french"},
        {"yesterdaypage?yesterday=9&language=english", "back", "page02?yesterday=9&language=french"},
    };
    for (const Case& c : cases) {
        Open(QString::fromLatin1(c.open));
        SwitchLanguageAndWait("french");
        // Thursday, code 3, is in the slot in all the cases, but only those that tap Confirm may
        // show a 3 in the address.
        DropOnSlot(page->TrayTile(kThu));
        h->Advance(350);
        h->TapClip(QString::fromLatin1(c.action));
        EXPECT_EQ(Address(), std::string("/") + c.expected) << c.open << " " << c.action;
    }
}

TEST_F(WeekdayPage, TheDayChangeSendsTheDraggedSlotTileBackAndKeepsTheAnswer) {
    Open(QStringLiteral("todaypage?") + kQuery + "&today=4");
    Clip* friday = SlotTile();
    const QPointF from = friday->Centre();
    h->Press(from.x(), from.y());
    // Moved off the slot and still held, so the day changes in the middle of a drag.
    h->Move(800, 650);
    h->Clock().Set(QDateTime(QDate(2026, 12, 27), QTime(0, 0, 5)));
    h->Advance(60400);  // the check runs once in the minute, and the glide back takes 0.3 s
    // The page ended the drag by itself, since no release has been sent yet.
    EXPECT_EQ(page->currentlydragged, nullptr);
    EXPECT_PRED2(At, friday, SlotPlace());
    // A drag stopped this way is not a drop outside the slot: the tile returns to the slot and the
    // answer survives.
    EXPECT_EQ(Answer(), 4);
    EXPECT_TRUE(ConfirmLive());
    h->Release(800, 650);
    EXPECT_PRED2(At, friday, SlotPlace()) << "the late release does nothing";
}

TEST_F(WeekdayPage, TheDayChangeWithoutADragOnlyClosesTheLanguagePanel) {
    Open(QStringLiteral("todaypage?") + kQuery + "&today=4");
    h->TapClip("newwidget");
    // Arabic is only marked in the panel and OK is not tapped, so the choice must be lost when the
    // panel closes.
    h->TapClip("newwidget/panel/arabic");
    auto* widget = dynamic_cast<LanguageAudioWidget*>(C("newwidget"));
    ASSERT_TRUE(widget->isopen);
    h->Clock().Set(QDateTime(QDate(2026, 12, 27), QTime(0, 0, 5)));
    // A little over a minute, so the check has surely run once.
    h->Advance(60400);
    EXPECT_FALSE(widget->isopen);
    EXPECT_EQ(page->selectedlanguage, "english") << "closed as on Cancel";
    EXPECT_EQ(Answer(), 4);
    EXPECT_TRUE(ConfirmLive());
    // The tray must keep its Latin places. Friday is left out because it stands in the slot.
    for (int code = 0; code < 7; ++code) {
        if (code != 4) {
            EXPECT_PRED2(At, Field(code), kLatinRing[size_t(code)]) << code;
        }
    }
}

TEST_F(WeekdayPage, ADayChangeWhileATileIsHeldOnItsWayHomeStillUnlocksTheTray) {
    Open(QStringLiteral("todaypage?") + kQuery + "&today=4");
    Clip* friday = SlotTile();
    // Up to 0.1 s before the once-a-minute check, on the day after.
    const Timer* watch = h->Root().timer;
    // The part of the period already used is taken off, which leaves the time to the next check;
    // stopping 100 ms short of it puts the check inside the drag that follows.
    h->Advance(watch->Period() - watch->currentTime() % watch->Period() - 100);
    h->Clock().Set(QDateTime(QDate(2026, 12, 27), QTime(0, 0, 5)));
    DropAway(friday);
    // One short step, so Friday is on its way home but still close to where it was let go.
    h->Advance(16);
    // Picked up again on its way home and still held when the check stops the drag.
    const QPointF at = friday->Centre();
    h->Press(at.x(), at.y());
    // 166 ms have now passed since the stop 100 ms before the check, so it ran while the tile was
    // held.
    h->Advance(150);
    ASSERT_EQ(page->currentlydragged, nullptr) << "the day-change check has run";
    // The drag has already ended, so this release only lifts the pointer for the taps that follow.
    h->Release(at.x(), at.y());
    h->TapClip("/resettime/no");
    h->Advance(600);
    EXPECT_PRED2(At, friday, kLatinRing[4]);
    // The interrupted glide must still end properly, or the lock it put on the tray would stay.
    EXPECT_TRUE(PicksUp(page->TrayTile(kMon))) << "the glide's end still gave the tray back";
}

}  // namespace

namespace {

// One board slot, the page and prompt it leads to, and the day that is right there with its code
// and tile class.
struct BoardCase {
    const char* slot;
    const char* pageClass;
    const char* prompt;
    int code;  // right on the harness's Saturday
    const char* tileClass;
};

TEST(WeekdayPagesFromTheBoard, ASlotLeadsToItsPageAndConfirmBringsTheAnswerBack) {
    const BoardCase cases[] = {{"yesterday", "ChooseYesterdayPage", "EN_Yesterday", 4, "Friday"},
                               {"today", "ChooseTodayPage", "EN_Today", 5, "Saturday"},
                               {"tomorrow", "ChooseTomorrowPage", "EN_Tomorrow", 6, "Sunday"}};
    for (const BoardCase& c : cases) {
        // Made inside the loop, so one harness is gone before the next begins; two must not exist
        // at once, as each installs the animation driver.
        Harness h;
        h.Start();
        h.Address().Set("page02?animate=false&language=english&season=fall&autocorrect=true&audio=english");
        h.Advance(50);
        h.TapClip(QStringLiteral("holder/") + c.slot);
        ASSERT_EQ(h.PageClass().toStdString(), c.pageClass);
        h.Advance(50);
        auto* page = dynamic_cast<WeekdayQuestionPage*>(h.Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(h.Sounds().Played().join(',').toStdString(), c.prompt) << "the board's prompt plays over the page";

        // Starts with a clip that exists, so the pointer is not null; the loop then replaces it
        // with the tile of the wanted day.
        Clip* tile = page->ChildClips().at(0);
        for (Clip* t : page->ChildClips())
            if (t->ClassName() == c.tileClass) tile = t;
        const QPointF from = tile->Centre();
        const QPointF to = page->Child(QString::fromLatin1(c.slot))->Centre();
        h.Press(from.x(), from.y());
        h.Move(to.x(), to.y());
        h.Release(to.x(), to.y());
        // Only the last sound is compared, since the prompt and the spoken day come before it in
        // the list.
        EXPECT_EQ(h.Sounds().Played().last().toStdString(), "CorrectSound");
        h.Advance(350);
        h.TapClip("confirm");
        ASSERT_EQ(h.PageClass().toStdString(), "Page02");
        // The query had no answer, so Confirm adds it at the end and leaves the rest in its old
        // order.
        EXPECT_EQ(h.AddressText().toStdString(),
                  QStringLiteral("/page02?animate=false&language=english&season=fall&autocorrect=true&audio=english&%1=%2")
                      .arg(c.slot)
                      .arg(c.code)
                      .toStdString());
        auto* board = dynamic_cast<Page02*>(h.Root().CurrentPage());
        // The slot's name is wrapped in a QString so that the text is compared and not the address
        // of the literal.
        Clip* shown = QString(c.slot) == "today" ? board->oldtoday
                      : QString(c.slot) == "tomorrow" ? board->oldtomorrow
                                                       : board->oldyesterday;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ClassName().toStdString(), c.tileClass);

        // The board's tile leads back to the page with the answer standing in its slot, and Back
        // returns it unchanged.
        h.Advance(50);
        // The point is asked of the harness in stage coordinates and used with the stage calls,
        // while the page's own tiles are pressed by their design coordinates.
        const QPointF onTile = h.CentreOf(shown);
        h.PressStage(onTile);
        h.ReleaseStage(onTile);
        ASSERT_EQ(h.PageClass().toStdString(), c.pageClass);
        h.Advance(50);
        Clip* standing = h.Find(QStringLiteral("old") + c.slot);
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(standing->ClassName().toStdString(), c.tileClass);
        h.TapClip("back");
        EXPECT_EQ(h.PageClass().toStdString(), "Page02");
        // Back without a change has to leave the answer at the end of the address as Confirm wrote
        // it.
        EXPECT_TRUE(h.AddressText().endsWith(QStringLiteral("&%1=%2").arg(c.slot).arg(c.code)));
    }
}

}  // namespace
