/*
 * Builds the day board from the address parameters and leads from it to the other pages.
 * Initialize reads the parameters, frames the holder, then goes through kTileRows to make the
 * tiles and to wire slots and tiles to the same handlers, which end in Go with a row of
 * kDestinations. A language switch changes selectedlanguage and redraws in place but leaves the
 * address alone; Go carries the choice into the next address, and SaveToFile writes it to the
 * state file. Tables, enum and language order are tied together by index, so their rows must move
 * together.
 */
#include "Page02.h"

#include "DayRecord.h"
#include "address/Address.h"
#include "app/AppRoot.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/ClipPicture.h"
#include "platform/DeviceClock.h"
#include "platform/Gallery.h"
#include "platform/Tweener.h"
#include "widgets/Digit.h"
#include "widgets/Horloge.h"
#include "widgets/LanguageAudioWidget.h"
#include "widgets/Year.h"

#include <algorithm>
#include <array>

namespace {

// A member pointer names the Sound, because the tables are shared constants while the sounds
// belong to a page object. Initialize loads the asset into that member, and Go later plays the
// same member.
struct Prompt {
    Sound Page02::*field;
    const char* asset;
};

enum class TileKind { Season, Meteo, Activity, Weekday, Year, Month, Digit };

}  // namespace

// Where a control leads, and the prompt heard over that page in each narration language.
struct Page02::Destination {
    const char* route;
    std::array<Prompt, 4> prompts;  // in the language table's order; no field: no prompt
};

// An answer tile: its key, the slot it stands in, its offset from the slot, the field that holds
// it (the year and the digits have typed fields of their own) and the handler of slot and tile.
struct Page02::TileRow {
    // The key names both the address parameter with the answer and the finished tile, while the
    // slot names the clip inside the holder. They differ only for the season.
    const char* key;
    const char* slot;
    TileKind kind;
    QPointF offset;
    // Null marks a row whose tile lives in oldyear, digit1 or digit2; TileOf then chooses by kind
    // and slot.
    Clip* Page02::*field;
    void (Page02::*enter)();
};

namespace {

QString S(const char* text) { return QString::fromLatin1(text); }

// What the board shows differently for each language, in the language table's order.
struct LanguageLayout {
    // Used by MakeTile only; a later switch shows the language's general frame instead.
    int openingWeekday;  // the weekday tiles' frame when the board is built
    QPointF units;       // where a switch puts the units slot
};
constexpr std::array<LanguageLayout, kLanguages.size()> kLayouts = {{
    {1, {290, 146.4}},        // French
    {2, {291, 146.75}},       // English
    {7, {753.3, 144.35}},     // Arabic
    {4, {753.45, 144.45}},    // Lebanese
}};

// The day's single digit moves the units slot this far left, into the middle of the pair.
constexpr double kSingleDigitShift = 47;
constexpr double kShutterVolume = 0.1;
constexpr double kPhotoFadeSeconds = 0.5;


// The values are indexes into kDestinations, so both lists keep one order: kNumber is 0, the
// numberpage row, and kBack is 10, the page01b row.
enum DestinationId { kNumber, kMonth, kYear, kYesterday, kToday, kTomorrow, kActivity, kMeteo, kSeason, kClock, kBack };

// The clock and page01b rows leave their prompts empty. Their member pointers are then null, so
// Initialize loads nothing for them and Go stays silent. The prompt columns follow the language
// table, since Go picks one by the audio language's Index().
const std::array<Page02::Destination, 11> kDestinations = {{
    {"numberpage",
     {{{&Page02::fr_day, "FR_Day"}, {&Page02::en_day, "EN_Day"}, {&Page02::ar_date, "AR_Date"}, {&Page02::lb_day, "LB_Day"}}}},
    {"monthpage",
     {{{&Page02::fr_month, "FR_Month"}, {&Page02::en_month, "EN_Month"}, {&Page02::ar_month, "AR_Month"}, {&Page02::lb_month, "LB_Month"}}}},
    {"yearpage",
     {{{&Page02::fr_year, "FR_Year"}, {&Page02::en_year, "EN_Year"}, {&Page02::ar_year, "AR_Year"}, {&Page02::lb_year, "LB_Year"}}}},
    {"yesterdaypage",
     {{{&Page02::fr_yesterday, "FR_Yesterday"}, {&Page02::en_yesterday, "EN_Yesterday"}, {&Page02::ar_yesterday, "AR_Yesterday"}, {&Page02::lb_yesterday, "LB_Yesterday"}}}},
    {"todaypage",
     {{{&Page02::fr_today, "FR_Today"}, {&Page02::en_today, "EN_Today"}, {&Page02::ar_day, "AR_Day"}, {&Page02::lb_today, "LB_Today"}}}},
    {"tomorrowpage",
     {{{&Page02::fr_tomorrow, "FR_Tomorrow"}, {&Page02::en_tomorrow, "EN_Tomorrow"}, {&Page02::ar_tomorrow, "AR_Tomorrow"}, {&Page02::lb_tomorrow, "LB_Tomorrow"}}}},
    {"activitypage",
     {{{&Page02::fr_activity, "FR_Activity"}, {&Page02::en_activity, "EN_Activity"}, {&Page02::ar_mounasaba, "AR_Mounasaba"}, {&Page02::lb_activity, "LB_Activity"}}}},
    {"meteopage",
     {{{&Page02::fr_weather, "FR_Weather"}, {&Page02::en_weather, "EN_Weather"}, {&Page02::ar_weather, "AR_Weather"}, {&Page02::lb_weather, "LB_Weather"}}}},
    {"seasonpage",
     {{{&Page02::fr_season, "FR_Season"}, {&Page02::en_season, "EN_Season"}, {&Page02::ar_season, "AR_Season"}, {&Page02::lb_season, "LB_Season"}}}},
    {"clock", {}},
    {"page01b", {}},
}};

// In the order the tiles are made.
const std::array<Page02::TileRow, 10> kTileRows = {{
    {"selectedseason", "season", TileKind::Season, {-8, -2}, &Page02::oldseason, &Page02::EnterSeason},
    {"meteo", "meteo", TileKind::Meteo, {-8, -2}, &Page02::oldmeteo, &Page02::EnterMeteo},
    {"activity", "activity", TileKind::Activity, {-7, -2}, &Page02::oldactivity, &Page02::EnterActivity},
    {"tomorrow", "tomorrow", TileKind::Weekday, {-5, -1}, &Page02::oldtomorrow, &Page02::EnterTomorrow},
    {"today", "today", TileKind::Weekday, {-5, -1}, &Page02::oldtoday, &Page02::EnterToday},
    {"yesterday", "yesterday", TileKind::Weekday, {-5, -1}, &Page02::oldyesterday, &Page02::EnterYesterday},
    {"year", "year", TileKind::Year, {-9, -4}, nullptr, &Page02::EnterYear},
    {"month", "month", TileKind::Month, {-7, -2}, &Page02::oldmonth, &Page02::EnterMonth},
    {"firstdigit", "firstdigit", TileKind::Digit, {-7, -1}, nullptr, &Page02::EnterNumber},
    {"seconddigit", "seconddigit", TileKind::Digit, {-7, -1}, nullptr, &Page02::EnterNumber},
}};
// The row of seconddigit in kTileRows, counted from 0. Initialize takes the units tile's offset
// from it, so adding or moving a row above it means changing this number.
constexpr size_t kUnitsRow = 9;

QString TileClass(TileKind kind, int code) {
    switch (kind) {
    case TileKind::Season: return DayRecord::SeasonTile(code);
    case TileKind::Meteo: return DayRecord::MeteoTile(code);
    case TileKind::Activity: return DayRecord::ActivityTile(code);
    case TileKind::Weekday: return DayRecord::WeekdayTile(code);
    case TileKind::Month: return DayRecord::MonthTile(code);
    case TileKind::Year:
    case TileKind::Digit: break;
    }
    return {};
}

}  // namespace

Page02::Page02(Services& services) : LanguageHostPage(services, QStringLiteral("Page02")) {
    newwidget = Install(QStringLiteral("newwidget"), new LanguageAudioWidget(services, this));
    Install(QStringLiteral("horloge"), new Horloge(services));
}

// The slots are children of the holder, not of the page. A missing holder gives null, just like a
// missing slot, so callers test the result.
Clip* Page02::Slot(const QString& name) const {
    Clip* holder = Child(QStringLiteral("holder"));
    return holder ? holder->Child(name) : nullptr;
}

// The day comes from the device clock, not from the digits in the address. With autocorrect on,
// the 9th gives true and the 10th false; without it the result is false on any day, so the tens
// slot stays.
bool Page02::SingleDigitDay() const {
    return services_.address.Parameter(QStringLiteral("autocorrect")) == QLatin1String("true") &&
           services_.clock.Day() < 10;
}

void Page02::Initialize() {
    AddressStore& address = services_.address;
    camerasound = Sound(services_.sound, QStringLiteral("CameraSound"));
    digit1 = digit2 = nullptr;

    const QString language = address.Parameter(QStringLiteral("language"));
    const QString audio = address.Parameter(QStringLiteral("audio"));
    const QString season = address.Parameter(QStringLiteral("season"));
    const QString autocorrect = address.Parameter(QStringLiteral("autocorrect"));
    // Set before the tiles are made, because MakeTile reads selectedlanguage and not the address.
    selectedlanguage = language;
    selectedaudio = audio;

    if (Clip* title = Child(QStringLiteral("title"))) title->SetMouseEnabled(false);
    // Only an explicit false hides the notice, so an address without the key shows it, whereas
    // SingleDigitDay asks for an explicit true.
    if (Clip* notice = Child(QStringLiteral("autotext"))) notice->SetVisible(autocorrect != QLatin1String("false"));

    file = AppRoot::kStateFile;
    services_.storage.WriteText(file, address.QueryString());

    for (const Destination& d : kDestinations)
        for (const Prompt& p : d.prompts)
            if (p.field) this->*p.field = Sound(services_.sound, S(p.asset));

    if (newwidget) newwidget->Initialize(language, audio);

    // The holder's frame places the slots for the language before the tiles are put on them.
    if (const Language* l = Language::Find(language))
        for (const char* name : {"holder", "title", "autotext"})
            if (Clip* c = Child(S(name))) c->ShowFrame(l->frame);

    // A missing or empty parameter leaves its slot bare. The slot still gets its handler below, so
    // the question can be reached.
    for (const TileRow& row : kTileRows) {
        const QString value = address.Parameter(S(row.key));
        if (!value.isEmpty()) MakeTile(row, value);
    }

    // Comes after the tiles are made, since PlaceTile put them by the unshifted slots. The slot
    // moves first and the units tile is then set from its new x: a slot at 290 goes to 243 and the
    // tile, with its offset of -7, to 236.
    if (SingleDigitDay()) {
        if (Clip* tens = Slot(QStringLiteral("firstdigit"))) tens->SetVisible(false);
        if (Clip* units = Slot(QStringLiteral("seconddigit"))) {
            units->SetX(units->X() - kSingleDigitShift);
            if (digit2) digit2->SetX(units->X() + kTileRows[kUnitsRow].offset.x());
        }
        if (digit1) digit1->SetVisible(false);
    }

    if (Clip* background = Child(QStringLiteral("background"))) {
        for (const char* layer : DayRecord::kSeasonNames)
            if (Clip* c = background->Child(S(layer))) c->SetVisible(season == QLatin1String(layer));
    }

    for (const TileRow& row : kTileRows) {
        if (Clip* slot = Slot(S(row.slot)))
            slot->SetHandler(PointerType::Tap, [this, enter = row.enter](PointerEvent&) { (this->*enter)(); });
    }
    if (Clip* clock = Child(QStringLiteral("horloge")))
        clock->SetHandler(PointerType::Tap, [this](PointerEvent&) { Clock(); });
    if (Clip* camera = Child(QStringLiteral("camera")))
        camera->SetHandler(PointerType::Tap, [this](PointerEvent&) { TakePhoto(); });
    if (Clip* back = Child(QStringLiteral("back")))
        back->SetHandler(PointerType::Tap, [this](PointerEvent&) { BackPressed(); });
}

void Page02::MakeTile(const TileRow& row, const QString& value) {
    // A code without an entry in its table ends below with no tile, before anything is stored or
    // added. Year and digit tiles skip that lookup and take the number as it was read.
    const int code = Address::ReadCode(value);
    const Language* language = Language::Find(selectedlanguage);
    Clip* tile = nullptr;
    if (row.kind == TileKind::Year) {
        oldyear = new Year(services_);
        oldyear->SetDigit(code, selectedlanguage);
        tile = oldyear;
    } else if (row.kind == TileKind::Digit) {
        auto* digit = new Digit(services_);
        digit->SetDigit(code, selectedlanguage);
        (QLatin1String(row.slot) == QLatin1String("firstdigit") ? digit1 : digit2) = digit;
        tile = digit;
    } else {
        const QString cls = TileClass(row.kind, code);
        if (cls.isEmpty()) return;
        tile = new Clip(services_.assets, cls);
        if (row.kind == TileKind::Weekday && language) tile->ShowFrame(kLayouts[language->Index()].openingWeekday);
        if (row.kind == TileKind::Month && language) tile->ShowFrame(language->frame);
        if (cls == QLatin1String("National")) tile->ShowFrame(DayRecord::NationalFrame(selectedlanguage));
        tile->SetMouseChildren(false);
        this->*row.field = tile;
    }
    tile->SetName(S(row.key));
    PlaceTile(tile, S(row.slot), row.offset);
    AddChild(tile);
    tile->SetHandler(PointerType::Tap, [this, enter = row.enter](PointerEvent&) { (this->*enter)(); });
}

Clip* Page02::TileOf(const TileRow& row) const {
    if (row.field) return this->*row.field;
    if (row.kind == TileKind::Year) return oldyear;
    return QLatin1String(row.slot) == QLatin1String("firstdigit") ? digit1 : digit2;
}

// The offset is added to the slot's current x and y, so a tile has to be placed again whenever its
// slot moves. Without the slot clip the tile keeps its position.
void Page02::PlaceTile(Clip* tile, const QString& slot, QPointF offset) const {
    // The holder lies at the page's origin, so a slot's place in it is a place on the page.
    if (Clip* s = Slot(slot)) tile->SetPosition(s->X() + offset.x(), s->Y() + offset.y());
}

void Page02::Go(const Destination& destination) {
    // Built before Set, from the address as it still stands. The language and audio chosen in the
    // widget enter the address here.
    const QString query = CarriedQuery(services_.address.Value(), selectedlanguage, selectedaudio);
    services_.address.Set(S(destination.route) + '?' + query);
    // The router has shown the next page by now; this board waits to be deleted until its
    // one-shot work is done, and the prompt belongs to the player, so it plays over that page.
    if (const Language* audio = Language::Find(selectedaudio)) {
        // The column follows the narration language, not the display language, so a board shown in
        // French can speak an Arabic prompt.
        const Prompt& p = destination.prompts[audio->Index()];
        if (p.field) (this->*p.field).Play();
    }
}

void Page02::EnterNumber() { Go(kDestinations[kNumber]); }
void Page02::EnterMonth() { Go(kDestinations[kMonth]); }
void Page02::EnterYear() { Go(kDestinations[kYear]); }
void Page02::EnterYesterday() { Go(kDestinations[kYesterday]); }
void Page02::EnterToday() { Go(kDestinations[kToday]); }
void Page02::EnterTomorrow() { Go(kDestinations[kTomorrow]); }
void Page02::EnterActivity() { Go(kDestinations[kActivity]); }
void Page02::EnterMeteo() { Go(kDestinations[kMeteo]); }
void Page02::EnterSeason() { Go(kDestinations[kSeason]); }
void Page02::Clock() { Go(kDestinations[kClock]); }
void Page02::BackPressed() { Go(kDestinations[kBack]); }

void Page02::StopMouseInput() {
    if (newwidget) newwidget->CloseIfOpen();
}

void Page02::ChangeToEnglish() { SwitchLanguage(Language::CodeOf(LanguageId::English)); }
void Page02::ChangeToFrench() { SwitchLanguage(Language::CodeOf(LanguageId::French)); }
void Page02::ChangeToArabic() { SwitchLanguage(Language::CodeOf(LanguageId::Arabic)); }
void Page02::ChangeToLebanese() { SwitchLanguage(Language::CodeOf(LanguageId::Lebanese)); }

// Redraws the board in another display language without rebuilding it: the framed clips first,
// then the units slot, then the tiles, since PlaceTile reads where the slots stand. An unknown
// code changes nothing. The address keeps the opening language until Go.
void Page02::SwitchLanguage(const QString& code) {
    const Language* language = Language::Find(code);
    if (!language) return;
    selectedlanguage = code;
    for (const char* name : {"holder", "title", "autotext"})
        if (Clip* c = Child(S(name))) c->ShowFrame(language->frame);
    if (Clip* units = Slot(QStringLiteral("seconddigit"))) {
        // The full position is set before the shift, so shifts do not add up over several
        // switches. In French on a single-digit day the slot goes to 290 - 47 = 243.
        const QPointF place = kLayouts[language->Index()].units;
        units->SetPosition(place.x(), place.y());
        if (SingleDigitDay()) units->SetX(units->X() - kSingleDigitShift);
    }
    // The date and weekday tiles follow their slots; the event, weather and season tiles stay.
    for (const TileRow& row : kTileRows) {
        Clip* tile = TileOf(row);
        if (!tile) continue;
        // Year and digits are drawn again from the number they already hold; the address is not
        // read again.
        if (row.kind == TileKind::Weekday || row.kind == TileKind::Month) tile->ShowFrame(language->frame);
        else if (row.kind == TileKind::Year) oldyear->SetDigit(oldyear->GetDigit(), code);
        else if (row.kind == TileKind::Digit) static_cast<Digit*>(tile)->SetDigit(static_cast<Digit*>(tile)->GetDigit(), code);
        else continue;
        PlaceTile(tile, S(row.slot), row.offset);
    }
    SaveToFile();
}

void Page02::SaveToFile() {
    AddressStore& address = services_.address;
    // The text to replace is formed from the address, which still names the opening language even
    // after several switches; selectedlanguage would not find it. If the text is not in the query,
    // the query is written unchanged.
    const QString opened = QStringLiteral("language=") + address.Parameter(QStringLiteral("language"));
    QString query = address.QueryString();
    const qsizetype at = query.indexOf(opened);
    if (at >= 0) query.replace(at, opened.size(), QStringLiteral("language=") + selectedlanguage);
    services_.storage.WriteText(file, query);
}

// The page vanishes at once and fades back in half a second. BangBang takes the picture at the
// end, when alpha is 1 again. The camera's tap handler is off meanwhile, so a second tap cannot
// start another fade before the picture.
void Page02::TakePhoto() {
    camerasound.Play(kShutterVolume);
    SetAlpha(0);
    Tweener::KillTweensOf(this);
    Tweener::To(this, Tweener::Property::Alpha, 1, kPhotoFadeSeconds, [this] { BangBang(); });
    if (Clip* camera = Child(QStringLiteral("camera"))) camera->ClearHandler(PointerType::Tap);
}

void Page02::BangBang() {
    Clip* back = Child(QStringLiteral("back"));
    Clip* camera = Child(QStringLiteral("camera"));
    // Without gallery support the fade has still run, but nothing is added, and the camera is
    // armed again all the same.
    if (services_.gallery.SupportsAdd()) {
        // Picture() draws the page as it stands, so the two controls are hidden before the call to
        // stay out of the picture, and shown again once Add returns.
        for (Clip* c : {back, camera})
            if (c) c->SetVisible(false);
        services_.gallery.Add(Picture());
        for (Clip* c : {back, camera})
            if (c) c->SetVisible(true);
    }
    if (camera) camera->SetHandler(PointerType::Tap, [this](PointerEvent&) { TakePhoto(); });
}

QImage Page02::Picture() { return PictureOf(*this, QSize(kPhotoWidth, kPhotoHeight)); }
