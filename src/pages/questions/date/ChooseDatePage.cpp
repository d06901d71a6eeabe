/*
 * Asks for a number as digit tiles in two slots and judges it as a whole. Each drop from the
 * keypad starts a timer that refills the emptied key, then checks the number straight away: a
 * valid one turns Confirm on, while a complete but refused one empties both slots at once and its
 * tiles fade out. Those fades outlast the tile's place in the slot, so their callbacks hold it by
 * QPointer and test it before removal. The flag singledigitcase, set before the base page
 * initialises, governs both the slot layout and how the number is read.
 */
#include "ChooseDatePage.h"

#include "platform/DeviceClock.h"
#include "platform/Timer.h"
#include "platform/Tweener.h"
#include "widgets/Digit.h"

#include <array>

namespace {

using D = ChooseDatePage;

constexpr QPointF kOffset(-7, -1);

// Keypad homes by digit: 1 2 3 4 5 over 6 7 8 9 0, and for right-to-left languages
// 5 4 3 2 1 over 0 9 8 7 6. The bottom row's inner columns stand a little left of the top row's.
struct Key {
    QPointF latin, mirrored;
};
// Indexed by digit, so 0 comes first although its key ends the bottom row. Mirroring swaps columns
// and keeps rows: 1 goes from x 169.45 to 745.2 at the same y, while 3 and 8 stay in the middle.
const std::array<Key, D::kDigits> kKeys = {{
    {{745.2, 469.15}, {169.45, 469.15}},   // 0
    {{169.45, 329.95}, {745.2, 329.95}},   // 1
    {{313.65, 329.95}, {601.25, 329.95}},  // 2
    {{457.45, 329.95}, {457.45, 329.95}},  // 3
    {{601.25, 329.95}, {313.65, 329.95}},  // 4
    {{745.2, 329.95}, {169.45, 329.95}},   // 5
    {{169.45, 469.15}, {745.2, 469.15}},   // 6
    {{313.35, 469.15}, {601.15, 469.15}},  // 7
    {{457.25, 469.15}, {457.25, 469.15}},  // 8
    {{601.15, 469.15}, {313.35, 469.15}},  // 9
}};

constexpr std::array<const char*, D::kDigits> kFieldNames = {"zero", "one", "two", "three", "four",
                                                             "five", "six", "seven", "eight", "nine"};
constexpr std::array<const char*, D::kDigits> kWords = {"Zero", "One", "Two",   "Three", "Four",
                                                        "Five", "Six", "Seven", "Eight", "Nine"};
// Rows must keep the order of kLanguages, because Language::Index() picks the row; columns go by
// digit. Member pointers let one loop fill the named Sound fields and one expression read them.
const std::array<std::array<Sound D::*, D::kDigits>, kLanguages.size()> kNarration = {{
    {&D::fr_zero, &D::fr_one, &D::fr_two, &D::fr_three, &D::fr_four, &D::fr_five, &D::fr_six, &D::fr_seven, &D::fr_eight, &D::fr_nine},
    {&D::en_zero, &D::en_one, &D::en_two, &D::en_three, &D::en_four, &D::en_five, &D::en_six, &D::en_seven, &D::en_eight, &D::en_nine},
    {&D::ar_zero, &D::ar_one, &D::ar_two, &D::ar_three, &D::ar_four, &D::ar_five, &D::ar_six, &D::ar_seven, &D::ar_eight, &D::ar_nine},
    {&D::lb_zero, &D::lb_one, &D::lb_two, &D::lb_three, &D::lb_four, &D::lb_five, &D::lb_six, &D::lb_seven, &D::lb_eight, &D::lb_nine},
}};

// Must pass before a code is cast to size_t: an empty slot's -1 would become a huge index.
bool IsDigit(int code) { return code >= 0 && code < D::kDigits; }

// The values are the order in which the constructor adds the slots; First() and Second() rely on
// the same 0 and 1.
enum SlotIndex : size_t { kTens = 0, kUnits = 1 };

}  // namespace

ChooseDatePage::ChooseDatePage(Services& services) : JudgingQuestionPage(services, QStringLiteral("ChooseDatePage")) {
    AddAnswerSlot(QStringLiteral("firstdigit"), kOffset);
    AddAnswerSlot(QStringLiteral("seconddigit"), kOffset);
    for (int digit = 0; digit < kDigits; ++digit) AddTrayTile(digit, QString::fromLatin1(kFieldNames[size_t(digit)]), NewTile(digit));
}

void ChooseDatePage::Initialize() {
    // Decided once, before anything else, for the page's whole life.
    singledigitcase = Parameter(QStringLiteral("autocorrect")) == QLatin1String("true") && services_.clock.Day() < 10;
    if (singledigitcase) {
        if (Clip* tens = Slot(kTens)) tens->SetVisible(false);
        // The shift is relative to the slot's present x, so it counts on running once per page.
        if (Clip* units = Slot(kUnits)) units->SetX(units->X() - kSingleDigitShift);
    }
    JudgingQuestionPage::Initialize();
}

Clip* ChooseDatePage::NewTile(int code) const {
    auto* tile = new Digit(services_);
    tile->SetDigit(code, TileLanguage());
    return tile;
}

QPointF ChooseDatePage::HomePosition(int code, const QString& language) const {
    if (!IsDigit(code)) return {};
    const Language* l = Language::Find(language);
    // A language that is not found gets the left-to-right keypad.
    return l && l->rightToLeft ? kKeys[size_t(code)].mirrored : kKeys[size_t(code)].latin;
}

Sound ChooseDatePage::Narration(int code, const QString& audio) const {
    const Language* l = Language::Find(audio);
    return l && IsDigit(code) ? this->*kNarration[l->Index()][size_t(code)] : Sound();
}

void ChooseDatePage::FrameTile(Clip* tile, int code, TileMoment /*moment*/) {
    if (auto* digit = dynamic_cast<Digit*>(tile)) digit->SetDigit(code, TileLanguage());
}

void ChooseDatePage::CreateSounds() {
    JudgingQuestionPage::CreateSounds();
    for (const Language& l : kLanguages)
        for (int digit = 0; digit < kDigits; ++digit)
            this->*kNarration[l.Index()][size_t(digit)] = Sound(services_.sound, l.Narration(QLatin1String(kWords[size_t(digit)])));
}

bool ChooseDatePage::IsRight(int number) const { return number == services_.clock.Day(); }

// Not a pure test: with auto-correction on, a complete number plays a sound on every call, so call
// it once per drop. In the single-digit case tens is ignored.
bool ChooseDatePage::IsValidNumber(int tens, int units) {
    if (!singledigitcase && tens < 0) return false;
    if (units < 0) return false;
    const int n = singledigitcase ? units : tens * 10 + units;
    // Read now: a page left open across midnight judges by the new day.
    if (Parameter(QStringLiteral("autocorrect")) == QLatin1String("true")) {
        if (!IsRight(n)) {
            errorsound.Play(kJudgeVolume);
            TriggerErrorAnim();
            return false;
        }
        correctsound.Play(kJudgeVolume);
    }
    // This range decides when auto-correction is off: 0 and 7 make 7 and pass, while 0 and 0 make
    // 0 and 3 and 2 make 32, which are both refused.
    return n >= 1 && n <= kHighestDay;
}

void ChooseDatePage::AfterDrop(Clip* /*tile*/, int code, bool fromTray) {
    // A placed digit moved to the other slot leaves its own empty, so its number is incomplete
    // and Confirm is already off; dropped back on its own slot, nothing changes.
    if (!fromTray) return;
    // The refill belongs to the drop: it comes 0.3 s later whatever becomes of the tile.
    auto* refill = new Timer(this, kRefillMs, 1);
    // The timer is still running its own callback here, hence deleteLater rather than delete.
    refill->OnComplete([this, code, refill] {
        DigitSet(code);
        refill->deleteLater();
    });
    refill->Start();

    const bool valid = IsValidNumber(First(), Second());
    SetConfirm(valid);
    // An incomplete number is invalid too but must keep its tile: 1 in the tens slot alone only
    // leaves Confirm off, and a 7 beside it then makes 17.
    if (!valid && AnswerComplete()) Refuse();
}

void ChooseDatePage::Refuse() {
    for (size_t slot : {kTens, kUnits}) {
        Clip* tile = SlotTile(slot);
        if (!tile) continue;
        SetPickUp(tile, false);
        // Emptied before the fade, so the slots can take new digits while the refused tiles are
        // still visible. The tile was fetched first because the slot no longer gives it
        // afterwards.
        EmptySlot(slot);
        // Alongside a glide into the slot still under way, which ends there all the same.
        QPointer<Clip> refused(tile);
        Tweener::To(tile, Tweener::Property::Alpha, 0, kRefusedFadeSeconds, [this, refused] {
            if (refused) TakeOff(refused);
        });
    }
}

// Adds a tile only if the key has none, so a repeated call cannot stack two tiles on one key. The
// tray is opened either way.
void ChooseDatePage::DigitSet(int digit) {
    if (!TrayTile(digit)) {
        Clip* tile = NewTile(digit);
        tile->setPos(HomePosition(digit, selectedlanguage));
        AddChild(tile);
        HoldInTray(digit, tile);
    }
    ReAddEvents();
}

void ChooseDatePage::ArrivedInSlot(Clip* /*tile*/, bool fromTray) {
    // After a drop from the keypad the refill opens it.
    if (!fromTray) ReAddEvents();
}

void ChooseDatePage::Displace(Clip* tile, int /*code*/) { TakeOff(tile); }

void ChooseDatePage::LetGoFromSlot(Clip* tile, int /*code*/) {
    SetPickUp(tile, false);
    Tweener::KillTweensOf(tile);
    QPointer<Clip> gone(tile);
    Tweener::To(tile, Tweener::Property::Alpha, 0, kLetGoFadeSeconds, [this, gone] {
        // Outside the check on the tile, so the tray opens again even if the tile was deleted
        // during the fade.
        ReAddEvents();
        if (gone) TakeOff(gone);
    });
}

void ChooseDatePage::TakeOff(Clip* tile) {
    // Cleared first, or the page would keep a pointer to a deleted tile.
    if (currentlydragged == tile) currentlydragged = nullptr;
    tile->RemoveFromParent();
    tile->deleteLater();
}

// A single-digit day still writes both keys: 7 is stored as "0" and "7", just as 17 is stored as
// "1" and "7".
KeyValues ChooseDatePage::AnswerKeys() const {
    return {{QStringLiteral("firstdigit"), QString::number(First())}, {QStringLiteral("seconddigit"), QString::number(Second())}};
}
