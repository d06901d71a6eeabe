/*
 * Checks the calendar board from an address query to its tiles, and from a tap to the next page,
 * the stored state and the gallery. The fixture starts the real app but swaps the question pages
 * for probes, which note their route and the sounds started so far. Tables list the languages,
 * tiles, codes and ways out, and the tests run through them in loops. A board's address stays as
 * it was until the board navigates, while a switch of the display language goes into the state
 * file at once. Make must come before Open when a test needs its own clock, screen, gallery or
 * state file; otherwise Open makes a default harness.
 */
#include "Harness.h"
#include "address/Address.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "routes/RouteTable.h"
#include "pages/board/DayRecord.h"
#include "pages/board/Page02.h"
#include "pages/start/Page01B.h"
#include "pages/start/WatchPage.h"
#include "platform/AssetLibrary.h"
#include "platform/Gallery.h"
#include "platform/Tweener.h"
#include "widgets/Digit.h"
#include "widgets/LanguageAudioWidget.h"
#include "widgets/Year.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// These names are taken out of the app's route table and added again as probes. A question page
// left out here would open as the real page, and its probe checks would fail.
const QStringList kQuestionRoutes = {"numberpage",   "monthpage",    "yearpage",  "yesterdaypage", "todaypage",
                                     "tomorrowpage", "activitypage", "meteopage", "seasonpage"};
// The order is shared with the prompts in kWays, which are picked by the index into this list.
const QStringList kLanguages = {"french", "english", "arabic", "lebanese"};

// Every answer key, with an event tile that has frames of its own.
QString FullQuery(const QString& language, const QString& audio, const QString& autocorrect = "false") {
    // The markers are filled by number and not by their order in the text, so %3 may stand before
    // %2. Codes count from 0: month=11 is December and today=5 is Saturday.
    return QStringLiteral(
               "animate=false&language=%1&season=winter&autocorrect=%3&audio=%2&firstdigit=2&seconddigit=6&month=11"
               "&year=2026&yesterday=4&today=5&tomorrow=6&activity=17&meteo=1&selectedseason=1")
        .arg(language, audio, autocorrect);
}
QString FreshQuery(const QString& language) {
    // Both markers are %1, so display and narration get the same language.
    return QStringLiteral("animate=false&language=%1&season=fall&autocorrect=true&audio=%1").arg(language);
}

// Stands in for a question page: notes how many sounds had been started when it was set up.
struct ProbeLog {
    QString route;
    // -1 means that no probe has been set up since the log was last reset, which differs from a
    // probe that found 0 sounds.
    int soundsAtInitialize = -1;
};
// It keeps a reference to the harness's sound recorder, so it must not outlive the harness. The
// log is shared and may be held longer.
class ProbePage : public Page {
public:
    ProbePage(Services& s, RecordingSoundPlayer& sounds, std::shared_ptr<ProbeLog> log)
        : Page(s, QStringLiteral("ProbePage")), sounds_(sounds), log_(std::move(log)) {}
    void Initialize() override {
        log_->route = services_.address.PathNames().value(0);
        // Counts at set-up, before the board's prompt is due. A prompt started too early would
        // make this 1.
        log_->soundsAtInitialize = int(sounds_.Played().size());
    }

private:
    RecordingSoundPlayer& sounds_;
    std::shared_ptr<ProbeLog> log_;
};

// A gallery that can neither add nor browse. It counts calls of Add, so a test can show that the
// board asks SupportsAdd first.
class NoGallery : public Gallery {
public:
    bool SupportsAdd() const override { return false; }
    bool Add(const QImage&) override {
        ++adds;
        return false;
    }
    bool SupportsBrowse() const override { return false; }
    // Neither callback is run, so a caller would get no answer.
    void Browse(QObject*, Picked, Canceled) override {}
    int adds = 0;
};

class Board : public ::testing::Test {
protected:
    // A harness whose app starts on the given state file, if any, written on the day it starts.
    void Make(Harness::Options options = {}, const QString& state = {}) {
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(options);
        // Null, the default, means no stored files. An empty but non-null text would still be
        // written as an empty state file.
        if (!state.isNull()) {
            h->Storage().WriteText(AppRoot::kStateFile, state);
            // The day number comes from the same clock as the app's, so the state counts as
            // written today.
            h->Storage().WriteText(AppRoot::kDateFile, QString::number(options.now.date().day()));
        }
        // The question routes lead to probes, so the board can be followed onto them.
        std::vector<Route> routes;
        for (const Route& r : RouteTable())
            if (!kQuestionRoutes.contains(r.name)) routes.push_back(r);
        // The lambda reads h and probe when a page is made, not when the table is built. Tests
        // therefore reset the log's contents and leave the pointer as it is.
        for (const QString& route : kQuestionRoutes)
            routes.push_back({route, [this](Services& s) -> Page* { return new ProbePage(s, h->Sounds(), probe); }});
        // The routes must be in place before Start, which already opens the first page.
        h->Root().SetRoutes(routes);
        h->Start();
    }
    Page02* Open(const QString& query) {
        if (!h) Make();
        h->Address().Set("page02?" + query);
        auto* board = dynamic_cast<Page02*>(h->Root().CurrentPage());
        // ASSERT cannot be used in a function that returns a value, so a wrong page is reported
        // here and null is returned.
        EXPECT_NE(board, nullptr) << query.toStdString();
        h->Advance(32);
        // Sounds of the opening are dropped, so the tests see only those that they cause
        // themselves.
        h->Sounds().Clear();
        return board;
    }
    // A slot is the empty place inside the holder, its tile a child of the page itself. Both can
    // have the same name: "holder/month" is the slot and "month" the tile.
    Clip* Slot(Page02* b, const QString& name) const { return b->Find("holder/" + name); }
    // A missing file gives a text of its own, so it is not mistaken for an empty one.
    QString State() const { return h->Storage().ReadText(AppRoot::kStateFile).value_or("(missing)"); }
    QStringList Pictures() const {
        return QDir(h->GalleryFolder()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    // The index follows the file names in sorted order. Without such a picture the image is null.
    QImage Picture(int i) const { return QImage(QDir(h->GalleryFolder()).filePath(Pictures().value(i))); }

    std::unique_ptr<Harness> h;
    // Members are destroyed in reverse order, so this handle goes before the harness. A probe page
    // that is still alive then holds its own share of the log.
    std::shared_ptr<ProbeLog> probe = std::make_shared<ProbeLog>();
};

// Slots are read inside the holder and tiles on the page, and the tests compare the two numbers
// directly.
QPointF Place(const Clip* c) { return {c->X(), c->Y()}; }

// --- set-up -------------------------------------------------------------------------------

TEST_F(Board, AFreshDayShowsEmptySlotsOnTheFallBackgroundAndRecordsItsQuery) {
    Page02* b = Open(FreshQuery("english"));
    // The casts give the entries one common type, which the loop over a braced list needs.
    for (Clip* tile : {b->oldseason, b->oldmeteo, b->oldactivity, b->oldtomorrow, b->oldtoday, b->oldyesterday,
                       static_cast<Clip*>(b->oldyear), b->oldmonth, static_cast<Clip*>(b->digit1),
                       static_cast<Clip*>(b->digit2)})
        EXPECT_EQ(tile, nullptr);
    for (const char* layer : {"fall", "winter", "spring", "summer"})
        EXPECT_EQ(b->Find(QStringLiteral("background/") + layer)->Visible(), QString(layer) == "fall") << layer;
    EXPECT_EQ(State(), FreshQuery("english"));
    EXPECT_EQ(b->selectedlanguage, "english");
    EXPECT_EQ(b->selectedaudio, "english");
    EXPECT_FALSE(b->Child("title")->MouseEnabled());
    EXPECT_EQ(b->Child("holder")->CurrentFrame(), 2);
}

TEST_F(Board, TheHomeMenusCalendarOpensTheBoardWithTheMenusQuery) {
    Make();
    h->Address().Set("page01b?" + FullQuery("lebanese", "arabic", "true"));
    h->TapClip("calendar");
    auto* b = dynamic_cast<Page02*>(h->Root().CurrentPage());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(State(), FullQuery("lebanese", "arabic", "true"));
    // Frame 2 of the event tile is its Lebanese version, so the display language decides here and
    // not the Arabic narration.
    EXPECT_EQ(b->oldactivity->CurrentFrame(), 2);
    EXPECT_EQ(b->selectedaudio, "arabic");
}

TEST_F(Board, EveryVisitRewritesTheStateFileWithTheQueryAsItArrived) {
    Make();
    // Old content is put in place first, so a board that skipped the write would be noticed.
    h->Storage().WriteText(AppRoot::kStateFile, "animate=true");
    Open("language=french&month=3&month=4&x=");
    // The text is stored as it came: the duplicate month and the empty x are neither merged nor
    // dropped.
    EXPECT_EQ(State(), "language=french&month=3&month=4&x=");
    h->Storage().WriteText(AppRoot::kStateFile, "something else");
    Open("language=french&month=3&month=4");
    EXPECT_EQ(State(), "language=french&month=3&month=4");
}

// What one display language changes on a board with a two-digit day. The weekday frame holds for a
// newly built board only; after a switch to Arabic it is 3 and not 7.
struct LanguageLayout {
    const char* language;
    int frame;
    int weekdayFrame;
    QPointF units;
    // Digit d is shown on this frame plus d: a 6 is on frame 7 in French and on frame 17 in
    // Arabic.
    int firstGlyphFrame;  // the Digit frame of 0
    const char* year;
};
const LanguageLayout kLayouts[] = {
    {"french", 1, 1, {290, 146.4}, 1, "2026"},
    {"english", 2, 2, {291, 146.75}, 1, "2026"},
    {"arabic", 3, 7, {753.3, 144.35}, 11, "٢٠٢٦"},
    {"lebanese", 4, 4, {753.45, 144.45}, 11, "٢٠٢٦"},
};

// Ties a tile to its slot and to its distance from it. Only the season's key differs from its slot
// name: "selectedseason" stands at "season".
struct TileExpect {
    const char* name;  // the tile's instance name: its key
    const char* slot;
    QPointF offset;
};
// The order of the rows matters: it is the stacking order, from the lowest tile to the highest.
const TileExpect kTiles[] = {
    {"selectedseason", "season", {-8, -2}}, {"meteo", "meteo", {-8, -2}},       {"activity", "activity", {-7, -2}},
    {"tomorrow", "tomorrow", {-5, -1}},     {"today", "today", {-5, -1}},       {"yesterday", "yesterday", {-5, -1}},
    {"year", "year", {-9, -4}},             {"month", "month", {-7, -2}},       {"firstdigit", "firstdigit", {-7, -1}},
    {"seconddigit", "seconddigit", {-7, -1}},
};

TEST_F(Board, ALongAddressRebuildsEveryTileInEachLanguage) {
    for (const LanguageLayout& l : kLayouts) {
        SCOPED_TRACE(l.language);
        Page02* b = Open(FullQuery(l.language, "french"));
        for (const char* c : {"holder", "title", "autotext"}) EXPECT_EQ(b->Child(c)->CurrentFrame(), l.frame) << c;
        EXPECT_EQ(Place(Slot(b, "seconddigit")), l.units);

        EXPECT_EQ(b->oldseason->ClassName(), "Winter");
        EXPECT_EQ(b->oldmeteo->ClassName(), "Cloud");
        EXPECT_EQ(b->oldactivity->ClassName(), "National");
        EXPECT_EQ(b->oldactivity->CurrentFrame(), QString(l.language) == "lebanese" ? 2 : 1);
        // Weekday codes count from Monday as 0, so 4, 5 and 6 are Friday, Saturday and Sunday.
        EXPECT_EQ(b->oldyesterday->ClassName(), "Friday");
        EXPECT_EQ(b->oldtoday->ClassName(), "Saturday");
        EXPECT_EQ(b->oldtomorrow->ClassName(), "Sunday");
        for (Clip* w : {b->oldyesterday, b->oldtoday, b->oldtomorrow}) EXPECT_EQ(w->CurrentFrame(), l.weekdayFrame);
        EXPECT_EQ(b->oldmonth->ClassName(), "December");
        EXPECT_EQ(b->oldmonth->CurrentFrame(), l.frame);
        EXPECT_EQ(b->oldyear->GetDigit(), 2026);
        EXPECT_EQ(b->oldyear->DrawnText(), QString::fromUtf8(l.year));
        EXPECT_EQ(b->digit1->CurrentFrame(), l.firstGlyphFrame + 2);
        EXPECT_EQ(b->digit2->CurrentFrame(), l.firstGlyphFrame + 6);

        // Each tile stands at its slot plus its offset, centred on the slot, a later one above an
        // earlier one, all above the page's own children.
        const QList<Clip*> kids = b->ChildClips();
        // Starts at the language widget and then demands a rising index, so one pass proves both
        // the order among the tiles and that they lie above the widget.
        int previous = kids.indexOf(b->newwidget);
        for (const TileExpect& t : kTiles) {
            Clip* tile = b->Child(t.name);
            ASSERT_NE(tile, nullptr) << t.name;
            Clip* slot = Slot(b, t.slot);
            // QPointF compares with a small tolerance, so sums such as 146.4 - 1 need no exact
            // match.
            EXPECT_EQ(Place(tile), Place(slot) + t.offset) << t.name;
            const QPointF gap = tile->Centre() - slot->Centre();
            EXPECT_LT(std::hypot(gap.x(), gap.y()), 0.5) << t.name;
            EXPECT_GT(kids.indexOf(tile), previous) << t.name;
            previous = kids.indexOf(tile);
        }
    }
}

TEST_F(Board, TheSlotsOfTheDateAndWeekdaysMoveWithTheLanguageAndThePictureSlotsStay) {
    Page02* b = Open(FreshQuery("french"));
    Clip* holder = b->Child("holder");
    std::map<QString, QPointF> french;
    // Stored as points before the frame changes, because the same slot clips are moved in place by
    // the next step.
    for (const TileExpect& t : kTiles) french[t.slot] = Place(Slot(b, t.slot));
    // Only the holder's frame is changed, without a language switch. So the frame alone must move
    // the slots.
    holder->ShowFrame(3);
    for (const char* same : {"activity", "meteo", "season"}) EXPECT_EQ(Place(Slot(b, same)), french[same]) << same;
    // The slot of today is in neither list, so the test says nothing about it.
    for (const char* moved : {"firstdigit", "seconddigit", "month", "year", "yesterday", "tomorrow"})
        EXPECT_NE(Place(Slot(b, moved)), french[moved]) << moved;
    // Mirrored: yesterday stands right of tomorrow in Arabic script, left of it otherwise.
    EXPECT_GT(Slot(b, "yesterday")->X(), Slot(b, "tomorrow")->X());
    EXPECT_LT(french["yesterday"].x(), french["tomorrow"].x());
    // The tens stand left of the units in every layout, as digits are written.
    EXPECT_LT(Slot(b, "firstdigit")->X(), Slot(b, "seconddigit")->X());
}

// The clock's day and the autocorrect value of the address, with what the board must show for
// them.
struct SingleDigitCase {
    const char* autocorrect;  // nullptr: absent
    int day;
    bool single;
    bool notice;
};
// A single digit needs both the value "true" and a day below 10, as the rows for 9 and 10 show.
// The notice disappears only for "false": a missing value or "yes" keeps it without moving a
// digit.
const SingleDigitCase kSingleDigitCases[] = {
    {"true", 1, true, true},    {"true", 9, true, true},    {"true", 10, false, true},
    {"false", 7, false, false}, {nullptr, 7, false, true}, {"yes", 7, false, true},
};

TEST_F(Board, TheSingleDigitDayFollowsTheDeviceClockAndAutoCorrection) {
    for (const SingleDigitCase& c : kSingleDigitCases) {
        SCOPED_TRACE(std::string(c.autocorrect ? c.autocorrect : "(absent)") + " day " + std::to_string(c.day));
        // The day comes from the harness clock, so each case needs a harness of its own. The
        // digits in the query stay 0 and 7 whatever the day is.
        Make(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, c.day), QTime(10, 0)), {}});
        QString query = "language=french&audio=french&firstdigit=0&seconddigit=7";
        if (c.autocorrect) query += QStringLiteral("&autocorrect=") + c.autocorrect;
        Page02* b = Open(query);
        EXPECT_EQ(b->Child("autotext")->Visible(), c.notice);
        EXPECT_EQ(Slot(b, "firstdigit")->Visible(), !c.single);
        EXPECT_EQ(b->digit1->Visible(), !c.single);
        // The hidden tens tile still exists and keeps its value.
        EXPECT_EQ(b->digit1->GetDigit(), 0);
        // On a single-digit day the units move 47 to the left, from 290 to 243, and the tile
        // follows with its offset of -7 to 236.
        const double unitsX = c.single ? 290 - 47 : 290;
        EXPECT_DOUBLE_EQ(Slot(b, "seconddigit")->X(), unitsX);
        EXPECT_EQ(Place(b->digit2), QPointF(unitsX - 7, 146.4 - 1));
    }
}

TEST_F(Board, TheSingleDigitPairAndTheSingleDigitShareACentre) {
    Page02* b = Open("language=french&firstdigit=2&seconddigit=6");
    const double pair = (b->digit1->Centre().x() + b->digit2->Centre().x()) / 2;
    // This board shows both digits. Moving the units by the same 47 would put them on the middle
    // of the pair, within half a unit.
    EXPECT_NEAR(b->digit2->Centre().x() - 47, pair, 0.5);
}

// One key with its code, the field of the board that should hold the tile, and the tile's class.
struct CodeCase {
    const char* pair;
    const char* field;
    const char* tile;  // "" no tile
};
// For most keys the last valid code stands beside the first one past it: month=11 gives December
// and month=12 nothing. An empty, negative or overflowing code gives no tile. Text reads as 0, so
// "x1" is January and not February.
const CodeCase kCodeCases[] = {
    {"selectedseason=3", "oldseason", "Spring"},     {"selectedseason=4", "oldseason", ""},
    {"meteo=4", "oldmeteo", "Ice"},                  {"meteo=5", "oldmeteo", ""},
    {"activity=21", "oldactivity", "Teacher"},       {"activity=22", "oldactivity", ""},
    {"today=6", "oldtoday", "Sunday"},               {"today=7", "oldtoday", ""},
    {"yesterday=-1", "oldyesterday", ""},            {"tomorrow=99999999999999999999", "oldtomorrow", ""},
    {"month=11", "oldmonth", "December"},            {"month=12", "oldmonth", ""},
    {"month=", "oldmonth", ""},                      {"today=abc", "oldtoday", "Monday"},
    {"month=x1", "oldmonth", "January"},             {"meteo=1", "oldmeteo", "Cloud"},
};

Clip* Field(Page02* b, const QString& field) {
    // Built from the board's present pointers at each call, so it must be called after the board
    // is open. An unknown field name throws from at().
    const std::map<QString, Clip*> fields = {
        {"oldseason", b->oldseason}, {"oldmeteo", b->oldmeteo},         {"oldactivity", b->oldactivity},
        {"oldtoday", b->oldtoday},   {"oldyesterday", b->oldyesterday}, {"oldtomorrow", b->oldtomorrow},
        {"oldmonth", b->oldmonth}};
    return fields.at(field);
}

TEST_F(Board, CodesOutsideTheirTablesShowNoTileAndTextReadsAsTheFirstCode) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.pair);
        Page02* b = Open(QStringLiteral("language=english&audio=english&season=fall&") + c.pair);
        Clip* tile = Field(b, c.field);
        if (*c.tile) {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->ClassName(), c.tile);
        } else {
            EXPECT_EQ(tile, nullptr);
        }
        // The rest of the board is built as usual.
        EXPECT_TRUE(b->Find("background/fall")->Visible());
    }
}

TEST_F(Board, AHandEditedStateFileWithGarbageGivesEmptySlotsAndAWorkingBoard) {
    // Mixes codes past their tables, negative and overflowing numbers, an empty key, a key without
    // "=", markup, a line break and a letter outside ASCII.
    const QString garbage = "language=french&audio=english&season=<fr>&&month=99&today=-3&yesterday=1e3&tomorrow=7x"
                            "&year=abc&firstdigit=12&seconddigit=-1&activity=2147483648&meteo=&selectedseason=%20"
                            "&==&x&autocorrect=maybe\n\u00e9";
    Make({}, garbage);
    // The app starts on the settings page with the file's query; the board is reached with it.
    ASSERT_EQ(h->PageClass(), "Page01");
    // Taken from the address and not from the text above, because the state is compared with the
    // query as the board received it.
    const QString query = h->Address().QueryString();
    Page02* b = Open(query);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(State(), query);
    EXPECT_EQ(b->oldmonth, nullptr);
    EXPECT_EQ(b->oldtoday, nullptr);
    EXPECT_EQ(b->oldactivity, nullptr);
    EXPECT_EQ(b->oldmeteo, nullptr);
    // Digits and years always get a tile; outside their ranges the tiles draw nothing, so the
    // slots look empty and still lead on.
    ASSERT_NE(b->digit1, nullptr);
    EXPECT_EQ(b->digit1->GetDigit(), 12);
    const QImage shot = h->Shot();
    // Run at once, and only after the first shot: it hides the three tiles and takes the same
    // picture without them. Equal pictures prove that the tiles had drawn nothing.
    const QImage empty = [&] {
        b->digit1->SetVisible(false);
        b->digit2->SetVisible(false);
        b->oldyear->SetVisible(false);
        return h->Shot();
    }();
    EXPECT_EQ(shot, empty);
    h->TapClip("holder/year");
    EXPECT_EQ(probe->route, "yearpage");
}

// --- navigation -------------------------------------------------------------------------

struct Way {
    const char* control;  // a slot of the holder, a tile, or a control of the page
    const char* route;
    // In the order of kLanguages. An empty list leaves four null pointers, which means that this
    // way out has no prompt.
    std::array<const char*, 4> prompts;  // french, english, arabic, lebanese
};
// Both digits lead to the same page with the same prompt. The Arabic sound names do not follow the
// others, as with AR_Day for today, so they are listed in full.
const Way kWays[] = {
    {"holder/firstdigit", "numberpage", {"FR_Day", "EN_Day", "AR_Date", "LB_Day"}},
    {"holder/seconddigit", "numberpage", {"FR_Day", "EN_Day", "AR_Date", "LB_Day"}},
    {"holder/month", "monthpage", {"FR_Month", "EN_Month", "AR_Month", "LB_Month"}},
    {"holder/year", "yearpage", {"FR_Year", "EN_Year", "AR_Year", "LB_Year"}},
    {"holder/yesterday", "yesterdaypage", {"FR_Yesterday", "EN_Yesterday", "AR_Yesterday", "LB_Yesterday"}},
    {"holder/today", "todaypage", {"FR_Today", "EN_Today", "AR_Day", "LB_Today"}},
    {"holder/tomorrow", "tomorrowpage", {"FR_Tomorrow", "EN_Tomorrow", "AR_Tomorrow", "LB_Tomorrow"}},
    {"holder/activity", "activitypage", {"FR_Activity", "EN_Activity", "AR_Mounasaba", "LB_Activity"}},
    {"holder/meteo", "meteopage", {"FR_Weather", "EN_Weather", "AR_Weather", "LB_Weather"}},
    {"holder/season", "seasonpage", {"FR_Season", "EN_Season", "AR_Season", "LB_Season"}},
    {"horloge", "clock", {}},
    {"back", "page01b", {}},
};

// Opens a board for each of 4 narrations, 12 ways out and both fillings, 96 in all. Each tap
// leaves the board, so none can be reused.
TEST_F(Board, EverySlotAndItsTileLeadToTheirPageAndPromptOverIt) {
    for (int a = 0; a < 4; ++a) {
        for (const Way& w : kWays) {
            const QString control = QString::fromLatin1(w.control);
            for (bool filled : {false, true}) {
                SCOPED_TRACE(kLanguages[a].toStdString() + " " + w.control + (filled ? " tile" : " slot"));
                const QString query = filled ? FullQuery("french", kLanguages[a]) : FreshQuery("french");
                Page02* b = Open(query);
                QPointer<Page02> board = b;
                // The unfilled board's address says French for every narration. Setting the field
                // shows that the board's own value picks the prompt and is carried on.
                b->selectedaudio = kLanguages[a];
                *probe = ProbeLog{};
                // A filled slot is covered by its tile, which the tap reaches.
                const QString slot = control.section('/', 1);
                // Slot and tile share their name except for the season, whose tile is named after
                // its key.
                const QString key = slot == "season" ? "selectedseason" : slot;
                const bool tile = filled && control.startsWith("holder/");
                if (tile) {
                    ASSERT_NE(b->Child(key), nullptr);
                }
                h->TapClip(tile ? key : control);
                // The expected query comes from the app's own function, so the check is on the
                // languages and the query handed to it.
                const QString carried = CarriedQuery("/page02?" + query, "french", kLanguages[a]);
                EXPECT_EQ(h->AddressText(), "/" + QString(w.route) + "?" + carried);
                if (!w.prompts[0]) {
                    // No prompt: only the clock page's own ticking.
                    EXPECT_EQ(h->Sounds().Played(), QString(w.route) == "clock" ? QStringList{"ClockSound"} : QStringList{});
                    continue;
                }
                EXPECT_EQ(probe->route, w.route);
                // The prompt starts once the next page is set up, and plays on after the board is gone.
                EXPECT_EQ(probe->soundsAtInitialize, 0);
                EXPECT_EQ(h->Sounds().Played(), QStringList{w.prompts[size_t(a)]});
                EXPECT_EQ(h->Sounds().Events().front().volume, 1.0);
                h->Advance(100);
                // The old board must be gone by now. No recorded event may be a stop, or leaving
                // the board would have cut off the prompt.
                EXPECT_TRUE(board.isNull());
                for (const auto& e : h->Sounds().Events()) EXPECT_FALSE(e.stop);
            }
        }
    }
}

TEST_F(Board, ANarrationLanguageOutsideTheFourPlaysNoPromptButStillNavigates) {
    Page02* b = Open("language=french&audio=klingon&month=1");
    // The address has month=1, so the tap lands on a tile on the page and not on the slot in the
    // holder.
    h->TapClip("month");
    EXPECT_EQ(probe->route, "monthpage");
    EXPECT_EQ(h->AddressText(), "/monthpage?language=french&audio=klingon&month=1");
    EXPECT_TRUE(h->Sounds().Played().isEmpty());
    (void)b;
}

TEST_F(Board, TheTensSlotHiddenOnASingleDigitDayTakesNoTaps) {
    Make(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 3), QTime(10, 0)), {}});
    Page02* b = Open("language=french&audio=french&autocorrect=true&firstdigit=0&seconddigit=3");
    // The position is read from the hidden slot, which keeps its place though it is not visible.
    const QPointF tens = Slot(b, "firstdigit")->mapRectToScene(Slot(b, "firstdigit")->OwnBounds()).topLeft();
    // Left of the moved units slot, where only the hidden tens slot stood.
    h->PressStage(tens + QPointF(4, 50));
    h->ReleaseStage(tens + QPointF(4, 50));
    EXPECT_EQ(h->PageClass(), "Page02");
    // The units still work, so the missed tap was due to the hidden slot and not to a board
    // without input.
    h->TapClip("seconddigit");
    EXPECT_EQ(probe->route, "numberpage");
}

// --- languages --------------------------------------------------------------------------

TEST_F(Board, ASwitchReframesAndMovesTheDateAndWeekdayTilesAndLeavesThePictures) {
    for (const LanguageLayout& opened : kLayouts) {
        // Includes the switch to the language already shown, which must leave a complete board as
        // well.
        for (const LanguageLayout& l : kLayouts) {
            SCOPED_TRACE(std::string(opened.language) + " to " + l.language);
            Page02* b = Open(FullQuery(opened.language, opened.language));
            const QPointF season = Place(b->oldseason), meteo = Place(b->oldmeteo), event = Place(b->oldactivity);
            const int national = b->oldactivity->CurrentFrame();
            // The callbacks are chosen by name through member pointers, so one test body serves
            // all four.
            const std::map<QString, void (Page02::*)()> calls = {{"french", &Page02::ChangeToFrench},
                                                                 {"english", &Page02::ChangeToEnglish},
                                                                 {"arabic", &Page02::ChangeToArabic},
                                                                 {"lebanese", &Page02::ChangeToLebanese}};
            (b->*calls.at(l.language))();
            EXPECT_EQ(b->selectedlanguage, l.language);
            for (const char* c : {"holder", "title", "autotext"}) EXPECT_EQ(b->Child(c)->CurrentFrame(), l.frame) << c;
            EXPECT_EQ(Place(Slot(b, "seconddigit")), l.units);
            // After a switch the weekday tiles show the language's own frame, 3 for Arabic.
            for (Clip* w : {b->oldyesterday, b->oldtoday, b->oldtomorrow}) EXPECT_EQ(w->CurrentFrame(), l.frame);
            EXPECT_EQ(b->oldmonth->CurrentFrame(), l.frame);
            EXPECT_EQ(b->oldyear->DrawnText(), QString::fromUtf8(l.year));
            EXPECT_EQ(b->digit1->CurrentFrame(), l.firstGlyphFrame + 2);
            EXPECT_EQ(b->digit2->CurrentFrame(), l.firstGlyphFrame + 6);
            for (const TileExpect& t : kTiles) EXPECT_EQ(Place(b->Child(t.name)), Place(Slot(b, t.slot)) + t.offset);
            EXPECT_EQ(Place(b->oldseason), season);
            EXPECT_EQ(Place(b->oldmeteo), meteo);
            EXPECT_EQ(Place(b->oldactivity), event);
            // The event tile keeps the frame of the language the board was opened in: opened in
            // Lebanese, it stays on frame 2 in French too.
            EXPECT_EQ(b->oldactivity->CurrentFrame(), national);
            EXPECT_TRUE(b->Find("background/winter")->Visible());
        }
    }
}

// Where every slot and tile of a board stands, by its path from the page.
std::map<QString, QPointF> Layout(Page02* b) {
    std::map<QString, QPointF> out;
    for (const TileExpect& t : kTiles) {
        // The slot goes in under its path and the tile under its bare name, so the two do not
        // collide in the map.
        out[QStringLiteral("holder/") + t.slot] = Place(b->Find(QStringLiteral("holder/") + t.slot));
        out[t.name] = Place(b->Child(t.name));
    }
    return out;
}

QString RouteOfSlot(const QString& slot) {
    // Every slot in kTiles needs its row in kWays, because the result for an unknown slot is an
    // empty name.
    for (const Way& w : kWays)
        if (QStringLiteral("holder/") + slot == QLatin1String(w.control)) return QString::fromLatin1(w.route);
    return {};
}

// Through the widget on the scene: open its panel, pick the display language, OK.
void SwitchThroughWidget(Harness& h, const QString& from, const QString& to) {
    // The start language must be the committed one, as the widget's button goes by its name.
    h.TapClip("newwidget/" + from);
    h.TapClip("newwidget/panel/" + to);
    h.TapClip("newwidget/panel/ok");
    h.Advance(400);
}

TEST_F(Board, EverySwitchLeavesTheSlotsAndTilesWhereABoardBuiltInTheNewLanguageHasThem) {
    // The reference for each language, from boards opened in it directly. Points are kept and not
    // clips, since each Open replaces the board.
    std::map<QString, std::map<QString, QPointF>> built;
    std::map<QString, std::map<QString, QPointF>> centres;  // of each slot, in design units
    for (const QString& l : kLanguages) {
        Page02* b = Open(FullQuery(l, l));
        built[l] = Layout(b);
        for (const TileExpect& t : kTiles) centres[l][t.slot] = Slot(b, t.slot)->Centre();
    }
    // The mirrored layouts really differ, so a slot left in the old place shows.
    EXPECT_LT(centres["french"]["yesterday"].x(), centres["french"]["tomorrow"].x());
    EXPECT_GT(centres["arabic"]["yesterday"].x(), centres["arabic"]["tomorrow"].x());

    for (const QString& from : kLanguages) {
        for (const QString& to : kLanguages) {
            if (from == to) continue;
            SCOPED_TRACE((from + " to " + to).toStdString());
            Page02* b = Open(FullQuery(from, from));
            SwitchThroughWidget(*h, from, to);
            ASSERT_EQ(b->selectedlanguage, to);
            for (const auto& [path, place] : Layout(b)) EXPECT_EQ(place, built[to][path]) << path.toStdString();
            // A tap where the new language shows a slot opens that slot's page.
            for (const TileExpect& t : kTiles) {
                // Each tap leads away from the board, so it is opened and switched again for each
                // of the ten slots.
                Open(FullQuery(from, from));
                SwitchThroughWidget(*h, from, to);
                *probe = ProbeLog{};
                const QPointF at = centres[to][t.slot];
                // Taps a point and not a named clip, so a slot that only looks moved but still
                // takes taps at its old place is caught.
                h->Tap(at.x(), at.y());
                EXPECT_EQ(probe->route, RouteOfSlot(t.slot)) << t.slot;
            }
        }
    }
}

TEST_F(Board, ASwitchWritesTheDisplayLanguageButNotTheNarrationToTheStateFile) {
    Page02* b = Open("animate=false&language=french&season=fall&audio=french&month=2");
    b->ChangeToArabic();
    b->ChangeAudioToEnglish();
    EXPECT_EQ(State(), "animate=false&language=arabic&season=fall&audio=french&month=2");
    // The second write still has audio=french although the narration is English by now: the file
    // takes its narration from the address.
    b->ChangeToLebanese();
    EXPECT_EQ(State(), "animate=false&language=lebanese&season=fall&audio=french&month=2");
    // The address itself keeps its languages until the board navigates, with both choices.
    EXPECT_EQ(h->AddressText(), "/page02?animate=false&language=french&season=fall&audio=french&month=2");
    // A marker text shows whether the next call writes at all. A change of narration must leave it
    // alone.
    h->Storage().WriteText(AppRoot::kStateFile, "untouched");
    b->ChangeAudioToArabic();
    EXPECT_EQ(State(), "untouched");
    h->TapClip("holder/meteo");
    EXPECT_EQ(h->AddressText(), "/meteopage?animate=false&language=lebanese&season=fall&audio=arabic&month=2");
    EXPECT_EQ(h->Sounds().Played(), QStringList{"AR_Weather"});
}

TEST_F(Board, ASwitchOnAnAddressWithoutALanguageWritesTheQueryUnchanged) {
    Page02* b = Open("season=fall&audio=english&month=2");
    b->ChangeToFrench();
    // The missing language key is not added, yet the month tile below still changes to the French
    // frame.
    EXPECT_EQ(State(), "season=fall&audio=english&month=2");
    EXPECT_EQ(b->oldmonth->CurrentFrame(), 1);
}

TEST_F(Board, TheSingleDigitTestIsMadeAgainAtEachSwitchWithTheDayOfThatMoment) {
    Make(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 12), QTime(10, 0)), {}});
    Page02* b = Open("language=english&audio=english&autocorrect=true&firstdigit=1&seconddigit=2");
    ASSERT_TRUE(Slot(b, "firstdigit")->Visible());
    // The day goes from 12 to 5 while the board is open. The switch then moves the units as on a
    // single-digit day, from 290 to 243.
    h->Clock().Set(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    b->ChangeToFrench();
    EXPECT_DOUBLE_EQ(Slot(b, "seconddigit")->X(), 290 - 47);
    EXPECT_EQ(Place(b->digit2), QPointF(290 - 47 - 7, 146.4 - 1));
    // Visibility stays as the set-up left it.
    EXPECT_TRUE(Slot(b, "firstdigit")->Visible());
    EXPECT_TRUE(b->digit1->Visible());
}

TEST_F(Board, TheWidgetsOkSwitchesTheBoardAndItsCancelOrTheDayChangeDoNot) {
    Page02* b = Open(FullQuery("english", "english"));
    h->TapClip("newwidget/english");
    h->TapClip("newwidget/panel/arabic");
    h->TapClip("newwidget/panel/ok");
    EXPECT_EQ(b->selectedlanguage, "arabic");
    // Only the display language was tapped, but the narration has followed it. The state file
    // checked below still holds the English narration.
    EXPECT_EQ(b->selectedaudio, "arabic");
    EXPECT_EQ(b->oldtoday->CurrentFrame(), 3);
    EXPECT_EQ(State(), FullQuery("arabic", "english"));
    // OK with nothing picked still runs the switch: Arabic weekday tiles stay on frame 3.
    h->Advance(400);
    h->TapClip("newwidget/arabic");
    h->TapClip("newwidget/panel/ok");
    EXPECT_EQ(b->oldtoday->CurrentFrame(), 3);
    h->Advance(400);

    h->TapClip("newwidget/arabic");
    h->TapClip("newwidget/panel/french");
    // Without an open panel the next call would have nothing to cancel and the test would prove
    // nothing.
    ASSERT_TRUE(b->newwidget->isopen);
    b->StopMouseInput();
    EXPECT_FALSE(b->newwidget->isopen);
    EXPECT_EQ(b->selectedlanguage, "arabic");
}

// --- photo ------------------------------------------------------------------------------

// The mean difference of two pictures' colours over the page area between the side panels.
double Difference(const QImage& a, const QImage& b) {
    // Both pictures get the same pixel format first. The result lies between 0 for equal and 255,
    // the mean over the three colours of every second pixel each way. Both must be at least 986
    // wide. If one is empty, n stays 0 and the result is not a number, which fails any comparison.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int n = 0;
    for (int j = 0; j < std::min(x.height(), y.height()); j += 2)
        for (int i = 40; i < 986; i += 2, ++n) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * n);
}

TEST_F(Board, APhotoFadesThePageInAndAddsAPictureOfThePageAloneToTheGallery) {
    Page02* b = Open(FullQuery("english", "english"));
    h->TapClip("camera");
    ASSERT_EQ(h->Sounds().Events().size(), 1u);
    EXPECT_EQ(h->Sounds().Events()[0].name, "CameraSound");
    EXPECT_DOUBLE_EQ(h->Sounds().Events()[0].volume, 0.1);
    // The page turns invisible at once with the tap and then fades back in.
    EXPECT_DOUBLE_EQ(b->Alpha(), 0);
    // A second tap during the fade does nothing.
    h->Advance(250);
    // Half visible after 250 ms, so the fade takes 500 ms. The 300 ms further down carry it past
    // its end.
    EXPECT_NEAR(b->Alpha(), 0.5, 0.05);
    h->TapClip("camera");
    EXPECT_EQ(h->Sounds().Played().size(), 1);
    // The picture is added only when the fade is over.
    EXPECT_TRUE(Pictures().isEmpty());
    h->Advance(300);
    EXPECT_DOUBLE_EQ(b->Alpha(), 1);
    ASSERT_EQ(Pictures().size(), 1);

    const QImage photo = Picture(0);
    EXPECT_EQ(photo.size(), QSize(1024, 768));
    EXPECT_TRUE(photo.hasAlphaChannel());
    EXPECT_TRUE(b->Child("back")->Visible());
    EXPECT_TRUE(b->Child("camera")->Visible());
    // The page as it stands, without back and camera.
    b->Child("back")->SetVisible(false);
    b->Child("camera")->SetVisible(false);
    // Compared with a shot from which the two buttons were hidden by hand. A small difference is
    // allowed, as the photo and the shot are rendered separately.
    EXPECT_LT(Difference(photo, h->Shot()), 1.5);
    const QImage withoutBack = h->Shot();
    b->Child("back")->SetVisible(true);
    // The counter-check: with the back button shown again the difference must grow clearly, or the
    // measure could not tell whether the button is in the photo.
    EXPECT_GT(Difference(photo, h->Shot()), Difference(photo, withoutBack) + 0.1);
    b->Child("back")->SetVisible(true);
    b->Child("camera")->SetVisible(true);

    // The camera listens again: a second photo is a second picture.
    h->TapClip("camera");
    h->Advance(600);
    EXPECT_EQ(Pictures().size(), 2);
}

TEST_F(Board, APhotoIsTakenAtDesignSizeOnAnyScreen) {
    Make(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 26), QTime(10, 0)), {}});
    Open(FullQuery("french", "french"));
    h->TapClip("camera");
    h->Advance(600);
    const QImage designed = Picture(0);
    // Replaces the whole harness and with it the gallery folder, so index 0 is the new photo. The
    // first one was already loaded into memory.
    Make(Harness::Options{{1024, 600}, QDateTime(QDate(2026, 12, 26), QTime(10, 0)), {}});
    Open(FullQuery("french", "french"));
    h->TapClip("camera");
    h->Advance(600);
    const QImage small = Picture(0);
    EXPECT_EQ(small.size(), QSize(1024, 768));
    EXPECT_LT(Difference(small, designed), 1.0);
}

TEST_F(Board, ABoardLeftDuringTheFadeStillAddsItsPicture) {
    Page02* b = Open(FullQuery("english", "english"));
    QPointer<Page02> board = b;
    h->TapClip("camera");
    h->Advance(100);
    h->TapClip("horloge");
    EXPECT_EQ(h->PageClass(), "WatchPage");
    // The board has left the screen but must live on until the fade has ended, since the picture
    // is taken from it.
    EXPECT_FALSE(board.isNull());
    h->Advance(500);
    ASSERT_EQ(Pictures().size(), 1);
    EXPECT_EQ(Picture(0).size(), QSize(1024, 768));
    // Deletion follows a little after the picture, so it gets time of its own.
    h->Advance(100);
    EXPECT_TRUE(board.isNull());
}

TEST_F(Board, WithoutAGalleryAPhotoIsOnlyTheShutterAndTheFade) {
    NoGallery none;
    Make(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 26), QTime(10, 0)), {}, &none});
    Page02* b = Open(FreshQuery("english"));
    h->TapClip("camera");
    h->Advance(600);
    EXPECT_EQ(h->Sounds().Played(), QStringList{"CameraSound"});
    EXPECT_DOUBLE_EQ(b->Alpha(), 1);
    // The refusal from SupportsAdd is enough: Add itself is not tried.
    EXPECT_EQ(none.adds, 0);
    // The camera gets its tap handler back after the fade even when no picture was added.
    EXPECT_TRUE(b->Child("camera")->HasHandler(PointerType::Tap));
    h->TapClip("camera");
    EXPECT_EQ(h->Sounds().Played().size(), 2);
}

}  // namespace
