/*
 * Offers twelve month tiles in four groups of three and pages through them together with the
 * matching background layer. The variable seasonindex ties it together: the season shown sets it,
 * the arrows move it through two lookup tables, and a tile on its way home compares its own group
 * with it to end visible or hidden. A group change locks the tray, crossfades tiles and layers,
 * and opens the tray when the new layer has faded in. A tile still held when its group has faded
 * out is taken from the pointer and put back home.
 */
#include "ChooseMonthPage.h"

#include "pages/board/DayRecord.h"
#include "platform/DeviceClock.h"
#include "platform/Tweener.h"

#include <array>

namespace {

using M = ChooseMonthPage;

constexpr QPointF kOffset(-7, -2);
constexpr int kMonths = 12;
constexpr int kGroups = 4;
constexpr int kPerGroup = 3;

struct Group {
    const char* layer;  // of the background, also the season that opens on it
    std::array<int, kPerGroup> months;
    std::array<QPointF, kPerGroup> homes;  // top-left corners, for every language
};

// By seasonindex: 0 fall, 1 spring, 2 summer, 3 winter.
const std::array<Group, kGroups> kGroupTable = {{
    {"fall", {8, 9, 10}, {{{315, 264.65}, {520.35, 375.7}, {382.6, 517.75}}}},
    {"spring", {2, 3, 4}, {{{319.25, 267.5}, {487.3, 364.05}, {400.95, 514.35}}}},
    {"summer", {5, 6, 7}, {{{343.85, 265.7}, {502.65, 382.05}, {391.6, 515.65}}}},
    {"winter", {11, 0, 1}, {{{306.3, 260.45}, {490.3, 380.1}, {327, 518.1}}}},
}};

// The next group forward (fall, winter, spring, summer) and back, by seasonindex.
constexpr std::array<int, kGroups> kForward = {M::kWinter, M::kSummer, M::kFall, M::kSpring};
// The exact inverse of kForward, so one step each way returns to the same group: fall goes forward
// to winter, and winter goes back to fall. Change both tables together.
constexpr std::array<int, kGroups> kBackward = {M::kSummer, M::kWinter, M::kSpring, M::kFall};

constexpr std::array<const char*, kMonths> kFieldNames = {"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};

// Rows follow the order of kLanguages, as Language::Index() picks them, and columns follow the
// month code from 0.
const std::array<std::array<Sound M::*, kMonths>, kLanguages.size()> kNarration = {{
    {&M::fr_january, &M::fr_february, &M::fr_march, &M::fr_april, &M::fr_may, &M::fr_june, &M::fr_july,
     &M::fr_august, &M::fr_september, &M::fr_october, &M::fr_november, &M::fr_december},
    {&M::en_january, &M::en_february, &M::en_march, &M::en_april, &M::en_may, &M::en_june, &M::en_july,
     &M::en_august, &M::en_september, &M::en_october, &M::en_november, &M::en_december},
    {&M::ar_janvier, &M::ar_february, &M::ar_mars, &M::ar_april, &M::ar_may, &M::ar_june, &M::ar_july,
     &M::ar_august, &M::ar_september, &M::ar_october, &M::ar_november, &M::ar_december},
    {&M::lb_january, &M::lb_february, &M::lb_march, &M::lb_april, &M::lb_may, &M::lb_june, &M::lb_july,
     &M::lb_august, &M::lb_september, &M::lb_october, &M::lb_november, &M::lb_december},
}};

bool IsMonth(int code) { return code >= 0 && code < kMonths; }

// Searches the table, since codes do not map to groups by division: winter holds 11, 0 and 1, so
// code 0 gives 3. A code in no group gives -1, which callers must rule out before indexing.
int GroupOf(int code) {
    for (int g = 0; g < kGroups; ++g)
        for (int m : kGroupTable[size_t(g)].months)
            if (m == code) return g;
    return -1;
}

}  // namespace

ChooseMonthPage::ChooseMonthPage(Services& services) : JudgingQuestionPage(services, QStringLiteral("ChooseMonthPage")) {
    AddAnswerSlot(QStringLiteral("month"), kOffset);
    // Hidden until their group is shown.
    for (int code = 0; code < kMonths; ++code) {
        Clip* tile = NewTile(code);
        tile->SetVisible(false);
        AddTrayTile(code, QString::fromLatin1(kFieldNames[size_t(code)]), tile);
    }
}

void ChooseMonthPage::Initialize() {
    // Set before the base runs, so fall remains the group if no season name matches in ShowSeason.
    seasonindex = kFall;
    JudgingQuestionPage::Initialize();
    WireArrows(selectedlanguage);
}

Clip* ChooseMonthPage::NewTile(int code) const { return new Clip(services_.assets, DayRecord::MonthTile(code)); }

QPointF ChooseMonthPage::HomePosition(int code, const QString& /*language*/) const {
    // December, code 11, is found in group 3 at place 0 and so gets (306.3, 260.45). The place in
    // months and the place in homes must stay paired.
    const int g = GroupOf(code);
    if (g < 0) return {};
    const Group& group = kGroupTable[size_t(g)];
    for (int i = 0; i < kPerGroup; ++i)
        if (group.months[size_t(i)] == code) return group.homes[size_t(i)];
    return {};
}

Sound ChooseMonthPage::Narration(int code, const QString& audio) const {
    const Language* l = Language::Find(audio);
    return l && IsMonth(code) ? this->*kNarration[l->Index()][size_t(code)] : Sound();
}

void ChooseMonthPage::FrameTile(Clip* tile, int /*code*/, TileMoment /*moment*/) {
    // A frame of 0 counts as no frame for the language, and the tile then keeps the picture it
    // has.
    if (const int frame = Language::FrameOf(selectedlanguage)) tile->ShowFrame(frame);
}

void ChooseMonthPage::CreateSounds() {
    JudgingQuestionPage::CreateSounds();
    for (const Language& l : kLanguages)
        for (int code = 0; code < kMonths; ++code)
            this->*kNarration[l.Index()][size_t(code)] = Sound(services_.sound, DayRecord::MonthNarration(code, l));
}

// Compared without an offset, so the clock's month has to count from 0 for January as the tile
// codes do.
bool ChooseMonthPage::IsRight(int code) const { return code == services_.clock.Month(); }

// The group indexes the table unchecked and must be 0 to 3. Callers have to handle null, which
// comes back if the background or its layer is missing.
Clip* ChooseMonthPage::Layer(int group) const {
    Clip* background = Child(QStringLiteral("background"));
    return background ? background->Child(QString::fromLatin1(kGroupTable[size_t(group)].layer)) : nullptr;
}

// A code outside the table gives -1 and so never matches seasonindex.
bool ChooseMonthPage::InShownGroup(int code) const { return GroupOf(code) == seasonindex; }

void ChooseMonthPage::ShowSeason(const QString& season) {
    JudgingQuestionPage::ShowSeason(season);
    // The group follows the season alone, not the stored month or the clock.
    for (int g = 0; g < kGroups; ++g) {
        if (season != QLatin1String(kGroupTable[size_t(g)].layer)) continue;
        seasonindex = g;
        // Only shows tiles and hides none; it relies on the constructor having hidden all twelve.
        for (int code : kGroupTable[size_t(g)].months)
            if (Clip* tile = TrayTile(code)) tile->SetVisible(true);
    }
}

void ChooseMonthPage::WireArrows(const QString& language) {
    WirePagingArrows(language, [this] { ArrowRightPressed(); }, [this] { ArrowLeftPressed(); });
}

void ChooseMonthPage::ArrowRightPressed() { ChangeGroup(kForward[size_t(seasonindex)]); }
void ChooseMonthPage::ArrowLeftPressed() { ChangeGroup(kBackward[size_t(seasonindex)]); }

// The loops on either side of the seasonindex assignment depend on its place: the first needs the
// old group, and tiles sent home afterwards must be measured against the new one.
void ChooseMonthPage::ChangeGroup(int incoming) {
    LockTray();
    for (int code : kGroupTable[size_t(seasonindex)].months) {
        Clip* tile = TrayTile(code);
        // A month without a tile in the tray is skipped, so a tile placed in the slot does not
        // fade with its group.
        if (!tile) continue;
        Tweener::KillTweensOf(tile);
        QPointer<Clip> faded(tile);
        Tweener::To(tile, Tweener::Property::Alpha, 0, kFadeSeconds, [this, faded, code] {
            if (faded) HideFaded(faded, code);
        });
    }
    if (Clip* layer = Layer(seasonindex)) {
        Tweener::KillTweensOf(layer);
        Tweener::To(layer, Tweener::Property::Alpha, 0, kFadeSeconds);
    }
    seasonindex = incoming;
    for (int code : kGroupTable[size_t(incoming)].months) {
        Clip* tile = TrayTile(code);
        if (!tile) continue;
        tile->SetVisible(true);
        tile->SetAlpha(0);
        // Stops a fade-out left from an earlier change or a trip home, whose end would hide the
        // tile that is now coming in.
        Tweener::KillTweensOf(tile);
        Tweener::To(tile, Tweener::Property::Alpha, 1, kFadeSeconds);
    }
    if (Clip* layer = Layer(incoming)) {
        layer->SetVisible(true);
        layer->SetAlpha(0);
        Tweener::KillTweensOf(layer);
        // The layer's fade lasts as long as the tiles' and stands for them all, so the tray opens
        // once rather than once per tile. With no layer there is no fade to wait for, and it opens
        // at once.
        Tweener::To(layer, Tweener::Property::Alpha, 1, kFadeSeconds, [this] { ReAddEvents(); });
    } else {
        ReAddEvents();
    }
}

void ChooseMonthPage::HideFaded(Clip* tile, int code) {
    tile->SetVisible(false);
    if (currentlydragged != tile) return;
    // A hidden tile can no longer be held: it goes home unseen, and the tray opens as after a miss.
    tile->StopDrag();
    // Without this, letting the button go later would still run the drop for a tile that is
    // already home.
    tile->ClearHandler(PointerType::Release);
    currentlydragged = nullptr;
    tile->setPos(HomePosition(code, selectedlanguage));
    ReAddEvents();
}

void ChooseMonthPage::ReturnHome(Clip* tile, int code, std::function<void()> done) {
    // The target opacity is this tile's alone, from the group shown as its glide starts.
    const bool shown = InShownGroup(code);
    // Takes over done, which must not be used here afterwards. The fade below runs beside the
    // glide for the same kGlideSeconds: October sent home while winter is shown reaches 0 as it
    // arrives and is then hidden.
    JudgingQuestionPage::ReturnHome(tile, code, std::move(done));
    if (shown) tile->SetVisible(true);
    QPointer<Clip> returning(tile);
    Tweener::To(tile, Tweener::Property::Alpha, shown ? 1 : 0, kGlideSeconds, [this, returning, code, shown] {
        if (returning && !shown) HideFaded(returning, code);
    });
}

void ChooseMonthPage::AfterDrop(Clip* tile, int code, bool fromTray) {
    // The base goes first, because the test below needs to know whether the tile ended up in the
    // slot.
    JudgingQuestionPage::AfterDrop(tile, code, fromTray);
    // A tile caught while its group faded out would otherwise stand half seen in the slot.
    if (SlotTile() == tile && tile->Alpha() < 1) Tweener::To(tile, Tweener::Property::Alpha, 1, kGlideSeconds);
}

void ChooseMonthPage::ChangeLanguage(const QString& language) {
    JudgingQuestionPage::ChangeLanguage(language);
    WireArrows(language);
}

KeyValues ChooseMonthPage::ReplacedKeys() const {
    // Taken from the month in the slot, not from seasonindex: the child may drop October and then
    // page on to winter before confirming.
    return {{QStringLiteral("season"), DayRecord::SeasonOfMonth(AnswerCode())}};
}
