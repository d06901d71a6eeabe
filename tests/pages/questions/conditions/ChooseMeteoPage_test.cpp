/*
 * Drives the weather question page through the fixture's harness and checks where tiles stand, how
 * captions fade, what is played and which address the page leaves for. A typical test opens the
 * page with a query, presses or drags tiles, advances the clock in milliseconds past the movement
 * it waits for, and then compares against kRows. Sounds pile up until NewSounds or TakeNew
 * collects them, so a check for silence first needs the earlier sounds taken. The answer lives in
 * two places, the slot and the address's meteo parameter, and several tests pin down which of the
 * two a button uses.
 */
#include "CaptionedPageFixture.h"
#include "pages/questions/conditions/ChooseMeteoPage.h"

#include <array>

namespace {

// Expected values for one tile: code is the number stored in the meteo parameter, field the tray
// clip's name, cls its class name, caption the name of its text clip, and home its resting place
// in the tray.
struct MeteoRow {
    int code;
    const char* field;
    const char* cls;
    const char* caption;
    QPointF home;
    const char* word;  // of its narration assets
};

// Code 1 has no row, since the page has no tile for it, so codes are not indexes into this array.
// The last column does not follow the field names: tile 3 speaks "Cloudy" and tile 4 "Snowy", so
// take an expected sound from there.
const std::array<MeteoRow, 4> kRows = {{
    {0, "sun", "Sun", "suntext", {159, 414.8}, "Sunny"},
    {2, "rain", "Rain", "raintext", {301.45, 204.2}, "Rainy"},
    {3, "snow", "Snow", "snowtext", {652.5, 428.05}, "Cloudy"},
    {4, "ice", "Ice", "icetext", {564.1, 169.4}, "Snowy"},
}};

// Looks a row up by code, not by position: Row(4) is the fourth entry. An unknown code yields the
// sun's row instead of failing, so callers must sort out -1 first.
const MeteoRow& Row(int code) {
    for (const MeteoRow& r : kRows)
        if (r.code == code) return r;
    return kRows[0];
}

const char* kQuery = "animate=false&language=english&season=winter&autocorrect=true&audio=english";
const QPointF kOffset(-8, -2);

class MeteoPage : public CaptionedPage {
protected:
    // The extra text is glued to the query as it is, so it has to begin with "&". kQuery holds no
    // meteo parameter, which means a plain OpenMeteo() starts without an answer.
    void OpenMeteo(const QString& extra = {}) { Open(QStringLiteral("meteopage?") + kQuery + extra); }
    Clip* MeteoSlot() const { return Slot("meteo"); }
    // A dropped tile rests at the slot's own position shifted by kOffset, 8 to the left and 2 up.
    QPointF SlotPlace() const { return MeteoSlot()->pos() + kOffset; }
    void DropOnSlot(Clip* tile) { DropOn(tile, "meteo"); }
};

TEST_F(MeteoPage, WithoutAnAnswerEveryTileIsHomeWithItsCaptionAndConfirmIsInert) {
    // A missing parameter and an empty one must both mean no answer. An empty value is thus not
    // read as 0, although the text "abc" is in the stored-answer test.
    for (const char* extra : {"", "&meteo="}) {
        OpenMeteo(QString::fromLatin1(extra));
        EXPECT_EQ(MeteoSlot()->ClassName(), "MeteoEmpty");
        for (const MeteoRow& r : kRows) {
            Clip* tile = Tile(r.code);
            ASSERT_NE(tile, nullptr) << r.field;
            EXPECT_EQ(tile->Name(), r.field);
            EXPECT_EQ(tile->ClassName(), r.cls);
            EXPECT_PRED2(At, tile, r.home) << r.field;
            EXPECT_EQ(Caption(r.code)->Name(), r.caption);
            EXPECT_EQ(Caption(r.code)->Alpha(), 1);
            // 40 is the drop distance, so a tile lying at home can't count as standing over the
            // slot.
            EXPECT_GT(QLineF(tile->Centre(), MeteoSlot()->Centre()).length(), 40) << "every home is off the slot";
        }
        EXPECT_EQ(Tile(1), nullptr) << "no cloud tile";
        EXPECT_EQ(Answer(), -1);
        EXPECT_TRUE(ConfirmInert());
        h->TapClip("confirm");
        EXPECT_EQ(h->PageClass(), "ChooseMeteoPage");
    }
}

struct StoredCase {
    const char* value;
    int code;  // -1: no answer
};

TEST_F(MeteoPage, AStoredAnswerStandsInTheSlotAndItsTrayTileIsGone) {
    // The value is read as a number first and matched to a tile second: "2.7" is cut to 2 and
    // "abc" gives 0, the sun. 1, 5 and -1 are numbers without a tile, and the twenty-digit value
    // also ends as no answer.
    const StoredCase cases[] = {{"3", 3}, {"0", 0}, {"2", 2}, {"4", 4},   {"abc", 0},  {"2.7", 2},
                                {"1", -1}, {"5", -1}, {"-1", -1}, {"99999999999999999999", -1}};
    for (const StoredCase& c : cases) {
        OpenMeteo(QStringLiteral("&meteo=") + c.value);
        EXPECT_EQ(Answer(), c.code) << c.value;
        EXPECT_TRUE(NewSounds().empty()) << "nothing is judged: " << c.value;
        if (c.code < 0) {
            EXPECT_EQ(SlotTile(), nullptr) << c.value;
            EXPECT_TRUE(ConfirmInert()) << c.value;
            for (const MeteoRow& r : kRows) {
                EXPECT_PRED2(At, Tile(r.code), r.home) << c.value;
                EXPECT_EQ(Caption(r.code)->Alpha(), 1) << c.value;
            }
            h->TapClip("back");
            // The raw text goes back, not the code it was read as, so even a value the page can't
            // show survives the round trip.
            EXPECT_EQ(h->Address().Parameter("meteo").toStdString(), c.value) << "Back passes the value on";
            continue;
        }
        Clip* tile = SlotTile();
        ASSERT_NE(tile, nullptr) << c.value;
        EXPECT_EQ(tile->ClassName(), Row(c.code).cls);
        // A tile placed from the address carries this name instead of its tray name, which is why
        // the tray lookup two lines below finds nothing.
        EXPECT_EQ(tile->Name(), "oldmeteo");
        EXPECT_PRED2(At, tile, SlotPlace());
        EXPECT_EQ(Tile(c.code), nullptr);
        EXPECT_EQ(Caption(c.code)->Alpha(), 0) << "its caption stays, transparent";
        EXPECT_TRUE(Caption(c.code)->Visible());
        EXPECT_TRUE(ConfirmLive());
        int shown = 0;
        // Counts by class name because the slot's tile has another name; a leftover tray copy
        // would make the count 2.
        for (Clip* child : page->ChildClips()) shown += child->ClassName() == QLatin1String(Row(c.code).cls) ? 1 : 0;
        EXPECT_EQ(shown, 1) << "the tile exists once, in the slot";
    }
}

TEST_F(MeteoPage, ConfirmAtOnceReturnsTheStoredAnswer) {
    OpenMeteo("&meteo=3");
    h->TapClip("confirm");
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&meteo=3");
    EXPECT_EQ(h->PageClass(), "Page02");
}

struct NarrationCase {
    const char* audio;
    const char* prefix;
};

TEST_F(MeteoPage, EachTileSpeaksItsOwnWordInEachNarrationLanguage) {
    const NarrationCase cases[] = {{"french", "FR_"}, {"english", "EN_"}, {"arabic", "AR_"}, {"lebanese", "LB_"}};
    for (const NarrationCase& c : cases) {
        // The display language stays French while audio changes, which proves that the spoken word
        // follows the audio parameter alone.
        Open(QStringLiteral("meteopage?language=french&season=fall&audio=") + c.audio);
        for (const MeteoRow& r : kRows) {
            EXPECT_TRUE(PicksUp(Tile(r.code)));
            const auto played = h->Sounds().TakeNew();
            ASSERT_EQ(played.size(), 1u) << c.audio << " " << r.field;
            EXPECT_EQ(played[0].name.toStdString(), std::string(c.prefix) + r.word);
            EXPECT_DOUBLE_EQ(played[0].volume, 1.0);
            // Outlasts the 0.3 s glide home; until a missed tile is home, the other tray tiles
            // refuse a pick-up and the next round would fail.
            h->Advance(400);
        }
    }
    Open("meteopage?language=french&season=fall&audio=klingon");
    for (const MeteoRow& r : kRows) {
        PicksUp(Tile(r.code));
        h->Advance(400);
    }
    EXPECT_TRUE(NewSounds().empty()) << "another narration language is silent";
}

TEST_F(MeteoPage, EveryDropClicksAtAThirdOfAVolumeAndNothingIsJudged) {
    OpenMeteo("&meteo=0");
    Clip* sun = SlotTile();
    Clip* ice = Tile(4);
    DropOnSlot(ice);
    auto played = h->Sounds().TakeNew();
    // Two sounds in order: the word at pick-up, then the click at the drop.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "EN_Snowy");
    EXPECT_EQ(played[1].name, "UN_Droplet");
    EXPECT_DOUBLE_EQ(played[1].volume, 0.3);
    EXPECT_TRUE(ConfirmLive()) << "with auto-correction on, no drop turns Confirm off";
    // The sun glides home in 0.3 s while its caption fades in over 0.5 s.
    h->Advance(150);
    // At 150 ms the sun is halfway home and an even fade would stand near 0.3; the wide bounds
    // leave room for another curve.
    EXPECT_FALSE(At(sun, Row(0).home));
    EXPECT_GT(Caption(0)->Alpha(), 0.1);
    EXPECT_LT(Caption(0)->Alpha(), 0.7);
    h->Advance(200);
    // 350 ms after the drop the 300 ms glide is over but the 500 ms fade is not. The next step, to
    // 550 ms, ends both.
    EXPECT_PRED2(At, sun, Row(0).home);
    EXPECT_PRED2(At, ice, SlotPlace());
    EXPECT_LT(Caption(0)->Alpha(), 1);
    h->Advance(200);
    EXPECT_EQ(Caption(0)->Alpha(), 1);
    EXPECT_EQ(Caption(4)->Alpha(), 0) << "the dropped tile's caption stays out";
    // The slot's own tile dropped back clicks too, and the answer stays.
    DragCentreTo(ice, MeteoSlot()->Centre() + QPointF(25, -20));
    // The offset (25, -20) is about 32 from the slot's centre, under 40, so this counts as a drop.
    // The lone click shows that a tile taken from the slot doesn't speak.
    EXPECT_EQ(NewSounds(), "UN_Droplet");
    h->Advance(350);
    EXPECT_PRED2(At, ice, SlotPlace());
    EXPECT_EQ(Answer(), 4);
    EXPECT_TRUE(ConfirmLive());
    EXPECT_EQ(Caption(4)->Alpha(), 0);
    h->TapClip("confirm");
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&meteo=4");
}

struct DistanceCase {
    const char* name;
    double dx;
    bool drops;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DistanceCase. It makes failures show the case name rather than raw bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class MeteoDropDistance : public MeteoPage, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MeteoDropDistance, OnlyCentresStrictlyNearerThan40Drop) {
    OpenMeteo();
    Clip* rain = Tile(2);
    // The distance is applied along y, where negative means above the slot. With 39.99 the tile
    // drops; with exactly 40 it goes home, as the limit itself is outside.
    DragCentreTo(rain, MeteoSlot()->Centre() + QPointF(0, GetParam().dx));
    h->Advance(600);
    EXPECT_EQ(Answer(), GetParam().drops ? 2 : -1);
    EXPECT_PRED2(At, rain, GetParam().drops ? SlotPlace() : Row(2).home);
    EXPECT_EQ(Caption(2)->Alpha(), GetParam().drops ? 0 : 1);
    EXPECT_EQ(NewSounds(), GetParam().drops ? "EN_Rainy,UN_Droplet" : "EN_Rainy");
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Meteo, MeteoDropDistance,
                         ::testing::Values(DistanceCase{"JustInside", 39.99, true}, DistanceCase{"Exactly40", 40, false},
                                           DistanceCase{"JustInsideAbove", -39.99, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caption of a tile through what happens to it, sampled in the middle and after the fades.
TEST_F(MeteoPage, ACaptionFadesOutAtPickUpAndBackInWheneverItsTileGoesHome) {
    OpenMeteo();
    Clip* snow = Tile(3);
    Clip* text = Caption(3);
    const QPointF from = snow->Centre();
    h->Press(from.x(), from.y());
    h->Advance(250);
    // 250 ms is half of the 0.5 s fade-out, hence 0.5.
    EXPECT_TRUE(Near(text->Alpha(), 0.5)) << text->Alpha();
    // Let go away from the slot before the fade ends: it fades back in from where it stood.
    h->Move(880, 300);
    h->Release(880, 300);
    h->Advance(100);
    // Still above 0.5 and below 1 after 100 ms: the fade-in starts from the value reached, without
    // a jump to 0 or 1.
    EXPECT_GT(text->Alpha(), 0.5);
    EXPECT_LT(text->Alpha(), 1);
    h->Advance(200);
    EXPECT_PRED2(At, snow, Row(3).home);
    h->Advance(300);
    EXPECT_EQ(text->Alpha(), 1);

    // In the slot, dragged out and missed: the slot empties, the caption comes back.
    DropOnSlot(snow);
    h->Advance(600);
    EXPECT_EQ(text->Alpha(), 0);
    DropAway(snow);
    EXPECT_EQ(Answer(), -1);
    EXPECT_TRUE(ConfirmInert());
    h->Advance(600);
    EXPECT_PRED2(At, snow, Row(3).home);
    EXPECT_EQ(text->Alpha(), 1);
    // The same clip is found again as the tray tile under its own name, so it can be picked up and
    // dropped afresh.
    EXPECT_EQ(Tile(3), snow);
    EXPECT_EQ(snow->Name(), "snow");
}

TEST_F(MeteoPage, AfterAMissOnlyTheSlotTileCanBePickedUpUntilTheTileIsHome) {
    OpenMeteo("&meteo=2");
    Clip* rain = SlotTile();
    DropAway(Tile(0));
    h->Advance(100);
    // Takes the sun's word out of the list, so that the silence checked below belongs to the
    // refused pick-up.
    NewSounds();
    EXPECT_FALSE(PicksUp(Tile(4)));
    EXPECT_TRUE(NewSounds().empty());
    EXPECT_TRUE(PicksUp(rain)) << "the slot tile keeps its pick-up";
    EXPECT_EQ(NewSounds(), "UN_Droplet") << "let go on the slot, it drops back silently but for the click";
    // With the 100 ms above this makes at least 400 ms since the miss, past the 300 ms glide, so
    // the tray is free again.
    h->Advance(300);
    EXPECT_TRUE(PicksUp(Tile(4)));
    EXPECT_EQ(NewSounds(), "EN_Snowy");
}

TEST_F(MeteoPage, DraggingTheSlotsRainOutSendsItHomeAndBackKeepsTheAnswerTheAddressHad) {
    OpenMeteo("&meteo=2");
    Clip* rain = SlotTile();
    DropAway(rain);
    EXPECT_TRUE(NewSounds().empty()) << "the slot tile says nothing";
    h->Advance(600);
    EXPECT_PRED2(At, rain, QPointF(301.45, 204.2));
    EXPECT_EQ(Caption(2)->Alpha(), 1);
    EXPECT_TRUE(ConfirmInert());
    h->TapClip("back");
    // Emptying the slot doesn't touch the address: Back returns the stored 2, while a new answer
    // travels with Confirm.
    EXPECT_EQ(Address(), std::string("/page02?") + kQuery + "&meteo=2");
}

TEST_F(MeteoPage, ALanguageSwitchReframesTheTextsAndCaptionsAndMovesNoTile) {
    const char* kCodes[] = {"french", "english", "arabic", "lebanese"};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            // Both %1 marks are filled by the single arg call, so display and narration start in
            // the same language.
            Open(QStringLiteral("meteopage?language=%1&audio=%1&season=fall&meteo=3").arg(kCodes[from]));
            const std::string before = std::to_string(from + 1);
            // Frames count from 1 in the order of kCodes: french is 1, lebanese 4. kCodes, the
            // prefix list and kLanguages must keep the same order.
            EXPECT_EQ(TextFrames(), before + "," + before + "," + before + "," + before);
            SwitchLanguage(kCodes[to]);
            const std::string after = std::to_string(to + 1);
            EXPECT_EQ(TextFrames(), after + "," + after + "," + after + "," + after) << kCodes[from] << " to " << kCodes[to];
            for (const MeteoRow& r : kRows) {
                EXPECT_EQ(Caption(r.code)->CurrentFrame(), to + 1) << r.caption;
                // Tile 3 is the stored answer and stands in the slot, so it has no tray tile to
                // compare.
                if (r.code != 3) {
                    EXPECT_PRED2(At, Tile(r.code), r.home);
                }
            }
            EXPECT_PRED2(At, SlotTile(), SlotPlace());
            EXPECT_EQ(Caption(3)->Alpha(), 0);
            EXPECT_EQ(NewSounds(), kLanguages[size_t(to)].spokenName) << "only the widget speaks: the page plays nothing";
            h->Advance(400);
            PicksUp(Tile(0));
            const std::string prefix[] = {"FR_", "EN_", "AR_", "LB_"};
            EXPECT_EQ(NewSounds(), prefix[to] + "Sunny") << "the next pick-up speaks the new language";
            h->Advance(400);
            h->TapClip("back");
            EXPECT_EQ(h->Address().Parameter("language").toStdString(), kCodes[to]);
        }
    }
}

TEST_F(MeteoPage, ADisplayLanguageOutsideTheFourLeavesTheLayoutsFrames) {
    Open("meteopage?language=klingon&audio=klingon&season=fall");
    EXPECT_EQ(TextFrames(), "1,1,1,1");
    for (const MeteoRow& r : kRows) EXPECT_EQ(Caption(r.code)->CurrentFrame(), 1);
    DropOnSlot(Tile(0));
    // The narration has no word for this language, but the drop click doesn't depend on it.
    EXPECT_EQ(NewSounds(), "UN_Droplet");
    h->TapClip("confirm");
    // The sun's code 0 is a real answer and must be written, not mistaken for none.
    EXPECT_EQ(Address(), "/page02?language=klingon&audio=klingon&season=fall&meteo=0");
}

TEST_F(MeteoPage, TheDayChangeEndsADragAndTheCaptionComesBack) {
    OpenMeteo("&meteo=0");
    Clip* sun = SlotTile();
    Clip* rain = Tile(2);
    // A tray tile held over the page.
    h->Press(rain->Centre().x(), rain->Centre().y());
    h->Move(800, 650);
    h->Advance(500);
    EXPECT_EQ(Caption(2)->Alpha(), 0);
    page->StopMouseInput();
    // Ending the drag clears the page's dragged clip at once; the tile then travels home, or to
    // the slot if it came from there.
    EXPECT_EQ(page->currentlydragged, nullptr);
    h->Advance(600);
    EXPECT_PRED2(At, rain, Row(2).home);
    EXPECT_EQ(Caption(2)->Alpha(), 1);
    h->Release(800, 650);
    EXPECT_PRED2(At, rain, Row(2).home) << "the late release does nothing";
    // The slot's tile held: back into the slot, the answer stands.
    h->Press(sun->Centre().x(), sun->Centre().y());
    h->Move(800, 650);
    page->StopMouseInput();
    h->Advance(400);
    EXPECT_PRED2(At, sun, SlotPlace());
    EXPECT_EQ(Answer(), 0);
    EXPECT_TRUE(ConfirmLive());
    EXPECT_EQ(Caption(0)->Alpha(), 0);
}

TEST_F(MeteoPage, TheNoticeHidesOnlyForFalseAndTheSeasonShowsItsLayerByVisibility) {
    struct Case {
        const char* query;
        bool notice;
        const char* layer;
    };
    // A missing autocorrect counts as on. Season names are matched with their case, so "Fall"
    // shows no layer.
    const Case cases[] = {{"autocorrect=false&season=winter", false, "winter"},
                          {"autocorrect=true&season=summer", true, "summer"},
                          {"season=spring", true, "spring"},
                          {"autocorrect=false&season=Fall", false, ""}};
    for (const Case& c : cases) {
        Open(QStringLiteral("meteopage?language=english&audio=english&") + c.query);
        EXPECT_EQ(C("autotext")->Visible(), c.notice) << c.query;
        // Collects the names of the visible layers, so a second one left showing would fail the
        // comparison as well.
        QStringList shown;
        for (Clip* layer : C("background")->ChildClips())
            if (layer->Visible()) shown << layer->Name();
        EXPECT_EQ(shown.join(',').toStdString(), c.layer) << c.query;
    }
}

TEST_F(MeteoPage, NavigationCarriesTheQueryWithThePagesLanguages) {
    struct Case {
        const char* open;
        const char* action;
        const char* expected;
    };
    // Known parameters are replaced where they stand: meteo=1 becomes meteo=4 in the middle of the
    // query, and a missing meteo is added at the end. Back and the clock keep the old meteo
    // despite the new drop. The last case has no audio parameter and gains none.
    const Case cases[] = {
        {"meteopage?language=english&meteo=1&audio=english", "back", "page02?language=arabic&meteo=1&audio=arabic"},
        {"meteopage?language=english&meteo=1&audio=english", "confirm", "page02?language=arabic&meteo=4&audio=arabic"},
        {"meteopage?language=english&audio=english", "confirm", "page02?language=arabic&audio=arabic&meteo=4"},
        {"meteopage?meteo=2&language=english", "horloge", "clock?meteo=2&language=arabic"},
    };
    for (const Case& c : cases) {
        Open(QString::fromLatin1(c.open));
        SwitchLanguage("arabic");
        h->Advance(350);
        DragCentreTo(Tile(4), Slot("meteo")->Centre());
        // Lets the dropped tile and the one it may have pushed out of the slot finish moving
        // before the button is tapped.
        h->Advance(350);
        h->TapClip(QString::fromLatin1(c.action));
        EXPECT_EQ(Address(), std::string("/") + c.expected) << c.open << " " << c.action;
    }
}

}  // namespace
