/*
 * Opens the season question page by its query, drags tiles, moves the clock on and reads back the
 * slot, the background layers, the sounds and the address. Two query keys act apart from each
 * other: season picks the background layer on opening, while selectedseason puts a tile in the
 * slot. A drop changes the answer at once and then cross-fades the layers over time, so the tests
 * advance the clock before they read opacities. The later tests leave the page and follow the
 * confirmed season through the rest of the app.
 */
#include "CaptionedPageFixture.h"
#include "pages/questions/conditions/ChooseSeasonPage.h"

#include <array>

namespace {

// These numbers are what selectedseason stores, and they index kRows. They differ from the order
// Layers() prints: summer is 2 here but the fourth number there, and spring is 3 here but the
// third.
enum SeasonCode { kFall, kWinter, kSummer, kSpring };

struct SeasonRow {
    const char* field;
    // The class is the same for a tile at home and for one in the slot, so it identifies a season
    // where the name cannot.
    const char* cls;
    const char* caption;
    // Where the tile stands on opening and where it returns when another tile takes the slot.
    QPointF home;
    // The part of the sound name after the language prefix. Fall is spoken as Autumn, so the class
    // cannot stand in for it.
    const char* word;
    const char* name;
};

// By SeasonCode.
const std::array<SeasonRow, 4> kRows = {{
    {"fall", "Fall", "falltext", {175.4, 347}, "Autumn", "fall"},
    {"winter", "Winter", "wintertext", {348.25, 121.05}, "Winter", "winter"},
    {"summer", "Summer", "summertext", {662.4, 484.3}, "Summer", "summer"},
    {"spring", "Spring", "springtext", {588.1, 240.45}, "Spring", "spring"},
}};

// A tile in the slot stands 8 units left of and 2 above the slot's own position.
const QPointF kOffset(-8, -2);

class SeasonPage : public CaptionedPage {
protected:
    // The cast is unchecked, so this is valid only while page points to a season page.
    ChooseSeasonPage* Season() const { return static_cast<ChooseSeasonPage*>(page); }
    Clip* SeasonSlot() const { return Slot("season"); }
    QPointF SlotPlace() const { return SeasonSlot()->pos() + kOffset; }
    void DropOnSlot(Clip* tile) { DropOn(tile, "season"); }
    Clip* Layer(const char* name) const { return C("background")->Child(QLatin1String(name)); }
    // The opacity of each layer, fall, winter, spring, summer, to a tenth; every layer stays shown.
    std::string Layers() const {
        // Rounding to one decimal lets a half-way fade read 0.5 without needing an exact opacity.
        // Visibility is checked separately because a layer at opacity 0 must still be a visible
        // clip.
        QStringList out;
        for (const char* n : {"fall", "winter", "spring", "summer"}) {
            Clip* layer = Layer(n);
            EXPECT_TRUE(layer->Visible()) << n << ": the page never hides a layer";
            out << QString::number(layer->Alpha(), 'f', 1);
        }
        return out.join(',').toStdString();
    }
};

TEST_F(SeasonPage, TheTilesStandAtTheirHomesWithTheirCaptionsAndTheSlotIsEmpty) {
    Open("seasonpage?language=english&audio=english&season=fall");
    EXPECT_EQ(SeasonSlot()->ClassName(), "SeasonEmpty");
    for (int code = 0; code < 4; ++code) {
        const SeasonRow& r = kRows[size_t(code)];
        Clip* tile = Tile(code);
        // A missing tile ends the test here, before the lines below dereference it.
        ASSERT_NE(tile, nullptr) << r.field;
        EXPECT_EQ(tile->Name(), r.field);
        EXPECT_EQ(tile->ClassName(), r.cls);
        EXPECT_PRED2(At, tile, r.home);
        EXPECT_EQ(Caption(code)->Name(), r.caption);
        EXPECT_EQ(Caption(code)->Alpha(), 1);
        // Guards against a home that already counts as lying on the slot.
        EXPECT_GT(QLineF(tile->Centre(), SeasonSlot()->Centre()).length(), 40);
    }
    EXPECT_TRUE(ConfirmInert());
    // The season of the query is not recorded here: fall shows, yet lastseason is still -1.
    EXPECT_EQ(Season()->lastseason, -1);
}

struct StoredCase {
    // The raw text of selectedseason, which need not be a number.
    const char* value;
    // The answer expected from that text; -1 means the slot stays empty.
    int code;
};

TEST_F(SeasonPage, AStoredSeasonStandsInTheSlotAndTheLayerFollowsSeasonAlone) {
    // Text without a number reads as 0, which is fall, and a fraction is cut, so 2.7 gives 2,
    // summer. Codes outside 0 to 3, such as 4 and -1, give no answer.
    const StoredCase cases[] = {{"1", kWinter}, {"3", kSpring}, {"abc", kFall}, {"2.7", kSummer},
                                {"4", -1},      {"-1", -1},     {"", -1}};
    for (const StoredCase& c : cases) {
        Open(QStringLiteral("seasonpage?language=english&audio=english&season=summer&selectedseason=") + c.value);
        EXPECT_EQ(Answer(), c.code) << c.value;
        // The season key is summer in each case, so the layer must be summer even when a winter
        // tile stands in the slot.
        EXPECT_EQ(Layers(), "0.0,0.0,0.0,1.0") << c.value;
        // This branch must come before the kRows lookups, as -1 turned into a size_t would index
        // far past the end.
        if (c.code < 0) {
            EXPECT_EQ(SlotTile(), nullptr);
            EXPECT_TRUE(ConfirmInert());
            for (int code = 0; code < 4; ++code) EXPECT_EQ(Caption(code)->Alpha(), 1);
            continue;
        }
        ASSERT_NE(SlotTile(), nullptr);
        EXPECT_EQ(SlotTile()->ClassName(), kRows[size_t(c.code)].cls);
        // A tile placed from the stored code has a name of its own, so it is not found as the home
        // tile of its season.
        EXPECT_EQ(SlotTile()->Name(), "oldseason");
        EXPECT_PRED2(At, SlotTile(), SlotPlace());
        EXPECT_EQ(Tile(c.code), nullptr);
        EXPECT_EQ(Caption(c.code)->Alpha(), 0);
        EXPECT_TRUE(ConfirmLive());
    }
}

TEST_F(SeasonPage, ADropCrossFadesTheShownLayerToTheDroppedSeasonsAndTheOldTileGoesHome) {
    Open("seasonpage?language=english&audio=english&season=summer&selectedseason=1");
    // Taken before the drop, because afterwards the slot holds the fall tile.
    Clip* winter = SlotTile();
    DropOnSlot(Tile(kFall));
    EXPECT_EQ(NewSounds(), "EN_Autumn,UN_Droplet");
    h->Advance(250);
    // Summer fades out as fall fades in, and 250 ms is half-way. Winter stays at 0.0: the season
    // in the slot had never been shown, so it has no part in the fade.
    EXPECT_EQ(Layers(), "0.5,0.0,0.0,0.5");
    h->Advance(300);
    EXPECT_EQ(Layers(), "1.0,0.0,0.0,0.0");
    EXPECT_PRED2(At, winter, kRows[kWinter].home);
    EXPECT_EQ(Caption(kWinter)->Alpha(), 1);
    EXPECT_EQ(Answer(), kFall);
}

TEST_F(SeasonPage, ALetGoSlotTileLeavesItsSeasonShowingUntilTheNextDrop) {
    Open("seasonpage?language=english&audio=english&season=fall");
    Clip* winter = Tile(kWinter);
    DropOnSlot(winter);
    h->Advance(600);
    EXPECT_EQ(Layers(), "0.0,1.0,0.0,0.0");
    DropAway(winter);
    h->Advance(600);
    // The answer and the shown season are separate states: dragging the tile out clears the first
    // and keeps the second.
    EXPECT_EQ(Season()->lastseason, kWinter);
    EXPECT_EQ(Answer(), -1);
    EXPECT_TRUE(ConfirmInert());
    EXPECT_EQ(Layers(), "0.0,1.0,0.0,0.0") << "the season just dragged out keeps showing";
    DropOnSlot(Tile(kSpring));
    h->Advance(600);
    // The fade must start from winter, the last season shown. Starting from the query's fall would
    // leave winter at 1.0 beside spring.
    EXPECT_EQ(Layers(), "0.0,0.0,1.0,0.0");
}

// Fading the same layer out and in would make it dip, which a check at the end alone would miss,
// so the opacity is read at several moments.
TEST_F(SeasonPage, DroppingTheSeasonThatShowsLeavesItsLayerAtFullOpacityThroughout) {
    Open("seasonpage?language=english&audio=english&season=fall");
    DropOnSlot(Tile(kFall));
    for (int ms : {100, 250, 400, 600}) {
        h->Advance(ms == 100 ? 100 : 150);
        EXPECT_EQ(Layer("fall")->Alpha(), 1) << ms;
    }
    EXPECT_EQ(Layers(), "1.0,0.0,0.0,0.0");
}

TEST_F(SeasonPage, TheSlotTileDroppedBackClicksStaysLiveAndPreviewsItsOwnSeasonOnce) {
    // A stored winter under a fall background: its first drop back fades fall out and winter in.
    Open("seasonpage?language=english&audio=english&season=fall&selectedseason=1");
    Clip* winter = SlotTile();
    // A drop 20 right and 15 below the centre still counts as on the slot, and the tile then
    // settles at its exact place.
    DragCentreTo(winter, SeasonSlot()->Centre() + QPointF(20, 15));
    // Only the drop is heard; a tile lifted from the slot does not speak its word.
    EXPECT_EQ(NewSounds(), "UN_Droplet");
    h->Advance(600);
    EXPECT_PRED2(At, winter, SlotPlace());
    EXPECT_TRUE(ConfirmLive());
    EXPECT_EQ(Caption(kWinter)->Alpha(), 0);
    EXPECT_EQ(Layers(), "0.0,1.0,0.0,0.0");
    // Again: now its season is the one that shows, and nothing changes.
    DragCentreTo(winter, SeasonSlot()->Centre());
    // Read in mid-fade on purpose: a fade started again would show winter below 1.0 here.
    h->Advance(250);
    EXPECT_EQ(Layers(), "0.0,1.0,0.0,0.0");
}

TEST_F(SeasonPage, ASeasonThatNamesNoLayerShowsNoneAndTheFirstDropOnlyFadesIn) {
    // Layer names match by case, so Fall finds nothing. The last query has no season key and only
    // repeats the language.
    for (const char* query : {"season=Fall", "season=", "language=english"}) {
        Open(QStringLiteral("seasonpage?language=english&audio=english&") + query);
        EXPECT_EQ(Layers(), "0.0,0.0,0.0,0.0") << query;
        DropOnSlot(Tile(kSummer));
        h->Advance(250);
        EXPECT_EQ(Layers(), "0.0,0.0,0.0,0.5") << query;
        h->Advance(300);
        EXPECT_EQ(Layers(), "0.0,0.0,0.0,1.0") << query;
    }
}

struct ConfirmCase {
    const char* open;
    int code;
    // The whole address after confirming, so the order of the keys is checked too.
    const char* expected;
};

TEST_F(SeasonPage, ConfirmWritesTheCodeAndReplacesTheSeasonName) {
    // Existing keys are replaced where they stand, and even an unusable 9 is overwritten. A
    // missing selectedseason is added at the end, but a missing season is not added, as the last
    // case shows.
    const ConfirmCase cases[] = {
        {"seasonpage?animate=false&language=english&season=fall&autocorrect=true&audio=english", kWinter,
         "/page02?animate=false&language=english&season=winter&autocorrect=true&audio=english&selectedseason=1"},
        {"seasonpage?language=english&season=fall&selectedseason=0&audio=english", kSummer,
         "/page02?language=english&season=summer&selectedseason=2&audio=english"},
        {"seasonpage?selectedseason=9&language=english&season=winter", kSpring,
         "/page02?selectedseason=3&language=english&season=spring"},
        {"seasonpage?language=english&audio=english", kFall, "/page02?language=english&audio=english&selectedseason=0"},
    };
    for (const ConfirmCase& c : cases) {
        Open(QString::fromLatin1(c.open));
        DropOnSlot(Tile(c.code));
        h->Advance(400);
        h->TapClip("confirm");
        EXPECT_EQ(Address(), c.expected) << c.open;
    }
}

TEST_F(SeasonPage, BackAfterDropsKeepsBothKeysAndTheBoardItsSeason) {
    Open("seasonpage?language=english&audio=english&season=fall&selectedseason=0");
    DropOnSlot(Tile(kWinter));
    h->Advance(400);
    DropOnSlot(Tile(kSpring));
    h->Advance(400);
    h->TapClip("back");
    // Two drops were made, yet both keys keep their opening values: only confirm writes them.
    EXPECT_EQ(Address(), "/page02?language=english&audio=english&season=fall&selectedseason=0");
    Clip* background = h->Find("background");
    ASSERT_NE(background, nullptr);
    // The board switches layers by visibility, unlike the season page, which uses opacity.
    EXPECT_TRUE(background->Child("fall")->Visible());
    EXPECT_FALSE(background->Child("spring")->Visible());
}

TEST_F(SeasonPage, ConfirmedSeasonReachesTheBoardTheClockPageAndTheOtherQuestionPages) {
    Open("seasonpage?animate=false&language=french&season=fall&autocorrect=true&audio=french");
    DropOnSlot(Tile(kSpring));
    h->Advance(400);
    h->TapClip("confirm");
    ASSERT_EQ(h->PageClass(), "Page02");
    // Needs both visibility and opacity, so one check serves pages that hide layers and the season
    // page, where unshown layers are visible at opacity 0.
    auto shown = [this](const char* holder) {
        QStringList out;
        for (Clip* layer : h->Find(QLatin1String(holder))->ChildClips())
            if (layer->Visible() && layer->Alpha() > 0) out << layer->Name();
        return out.join(',').toStdString();
    };
    EXPECT_EQ(shown("background"), "spring");
    int springs = 0;
    for (Clip* c : h->Root().CurrentPage()->ChildClips()) springs += c->ClassName() == "Spring" ? 1 : 0;
    EXPECT_EQ(springs, 1) << "the board shows the season's tile in its slot";
    // A missing state file becomes an empty array, so the check fails instead of reading a missing
    // value.
    EXPECT_TRUE(h->Storage().Read("state.xml").value_or(QByteArray()).contains("season=spring"));
    h->TapClip("horloge");
    ASSERT_EQ(h->PageClass(), "WatchPage");
    EXPECT_EQ(shown("background"), "spring");
    h->TapClip("back");
    h->TapClip("holder/meteo");
    ASSERT_EQ(h->PageClass(), "ChooseMeteoPage");
    EXPECT_EQ(shown("background"), "spring");
    // Back on the season page, the new season shows and its tile stands in the slot.
    h->TapClip("back");
    h->TapClip("holder/season");
    ASSERT_EQ(h->PageClass(), "ChooseSeasonPage");
    EXPECT_EQ(shown("background"), "spring");
    EXPECT_EQ(h->Find("oldseason")->ClassName(), "Spring");
}

TEST_F(SeasonPage, EachSeasonSpeaksItsWordInEachNarrationLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"french", "FR_"}, {"english", "EN_"}, {"arabic", "AR_"}, {"lebanese", "LB_"}};
    for (const auto& [audio, prefix] : cases) {
        // Only audio varies while language stays english, so the prefix must come from audio:
        // french gives FR_Autumn for fall.
        Open(QStringLiteral("seasonpage?language=english&season=fall&audio=") + audio);
        for (int code = 0; code < 4; ++code) {
            EXPECT_TRUE(PicksUp(Tile(code)));
            EXPECT_EQ(NewSounds(), std::string(prefix) + kRows[size_t(code)].word);
            h->Advance(400);
        }
    }
}

TEST_F(SeasonPage, ALanguageSwitchReframesCaptionsAndTextsAndLeavesTilesAndBackground) {
    Open("seasonpage?language=lebanese&audio=lebanese&season=winter&selectedseason=2");
    EXPECT_EQ(TextFrames(), "4,4,4,4");
    SwitchLanguage("english");
    EXPECT_EQ(TextFrames(), "2,2,2,2");
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(Caption(code)->CurrentFrame(), 2);
        // Summer stands in the slot, so it has no home tile to compare; its place is checked after
        // the loop.
        if (code != kSummer) {
            EXPECT_PRED2(At, Tile(code), kRows[size_t(code)].home);
        }
    }
    EXPECT_PRED2(At, SlotTile(), SlotPlace());
    EXPECT_EQ(Layers(), "0.0,1.0,0.0,0.0");
    EXPECT_EQ(Caption(kSummer)->Alpha(), 0);
}

TEST_F(SeasonPage, TheDayChangeLeavesTheBackgroundAlone) {
    Open("seasonpage?language=english&audio=english&season=fall&selectedseason=3");
    Clip* spring = SlotTile();
    h->Press(spring->Centre().x(), spring->Centre().y());
    h->Move(100, 700);
    // Input stops in mid-drag with no release. The tile must return to the slot without counting
    // as a drop, which would have faded fall to spring.
    page->StopMouseInput();
    h->Advance(600);
    EXPECT_PRED2(At, spring, SlotPlace());
    EXPECT_EQ(Layers(), "1.0,0.0,0.0,0.0");
    EXPECT_EQ(Answer(), kSpring);
}

}  // namespace
