/*
 * Runs a question page on which tiles are dragged from a tray into answer slots. Slots and tray
 * tiles are declared first; Initialize then puts stored answers into the slots and arms the tiles.
 * Press and release go through DigitMouseDown and DigitMouseUp, which move a tile's record between
 * tray_ and slots_ with HoldInSlot, HoldInTray and EmptySlot, while Glide moves the clip itself.
 * The records change at the release, before the glide ends, so Confirm goes by the records and not
 * by positions. Confirm, GoBack and Clock leave by setting a new address.
 */
#include "QuestionPage.h"

#include "pages/board/DayRecord.h"
#include "platform/AddressStore.h"
#include "platform/Tweener.h"
#include "widgets/Horloge.h"
#include "widgets/LanguageAudioWidget.h"

#include <QLineF>
#include <array>

namespace {

// The clips that show the display language by their frame.
constexpr std::array<const char*, 4> kLanguageClips = {"date", "title", "confirm", "autotext"};

}  // namespace

QuestionPage::QuestionPage(Services& services, const QString& className) : LanguageHostPage(services, className) {
    Install(QStringLiteral("horloge"), new Horloge(services));
    Install(QStringLiteral("newwidget"), new LanguageAudioWidget(services, this));
}

// The key is the address parameter of the answer; the name is that of the slot's clip on the page
// and falls back to the key. A code of -1 stands for an empty slot.
void QuestionPage::AddAnswerSlot(const QString& key, QPointF offset, const QString& name) {
    slots_.push_back(AnswerSlot{key, name.isEmpty() ? key : name, offset, -1, {}});
}

// The entry keeps its code and name while the tile is in a slot, so HoldInTray can give the
// returning tile its name back.
void QuestionPage::AddTrayTile(int code, const QString& name, Clip* tile) {
    tray_.push_back(TrayEntry{code, name, tile});
    tile->SetName(name);
    AddChild(tile);
}

QuestionPage::TrayEntry* QuestionPage::EntryOf(int code) {
    for (TrayEntry& t : tray_)
        if (t.code == code) return &t;
    return nullptr;
}

const QuestionPage::TrayEntry* QuestionPage::EntryOf(int code) const {
    return const_cast<QuestionPage*>(this)->EntryOf(code);
}

Clip* QuestionPage::TrayTile(int code) const {
    const TrayEntry* t = EntryOf(code);
    return t ? t->tile.data() : nullptr;
}

std::vector<int> QuestionPage::TrayCodes() const {
    std::vector<int> codes;
    for (const TrayEntry& t : tray_) codes.push_back(t.code);
    return codes;
}

Clip* QuestionPage::SlotTile(size_t slot) const { return slot < slots_.size() ? slots_[slot].tile.data() : nullptr; }
int QuestionPage::AnswerCode(size_t slot) const { return slot < slots_.size() ? slots_[slot].code : -1; }

QString QuestionPage::Parameter(const QString& key) const { return services_.address.Parameter(key); }

QString QuestionPage::TileLanguage() const {
    return Language::Find(selectedlanguage) ? selectedlanguage : Language::CodeOf(LanguageId::English);
}

LanguageAudioWidget* QuestionPage::Widget() const {
    return dynamic_cast<LanguageAudioWidget*>(Child(QStringLiteral("newwidget")));
}

void QuestionPage::Initialize() {
    const QString language = Parameter(QStringLiteral("language"));
    const QString audio = Parameter(QStringLiteral("audio"));
    const QString season = Parameter(QStringLiteral("season"));
    const QString autocorrect = Parameter(QStringLiteral("autocorrect"));

    currentlydragged = nullptr;
    selectedlanguage = language;
    selectedaudio = audio;

    if (Clip* title = Child(QStringLiteral("title"))) title->SetMouseEnabled(false);
    if (Clip* notice = Child(QStringLiteral("autotext")); notice && autocorrect == QLatin1String("false"))
        notice->SetVisible(false);

    CreateSounds();
    if (LanguageAudioWidget* widget = Widget()) widget->Initialize(language, audio);

    if (slots_.empty()) qCritical("%s declares no answer slot: its tiles have nowhere to go", qPrintable(ClassName()));

    // A stored answer stands in its slot as a tile of its own; a value that is no code of the
    // page counts as no answer. It is never judged.
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].code = -1;
        slots_[i].tile = nullptr;
        // A hidden slot takes no tile, also not a stored one.
        if (const Clip* s = Slot(i); s && !s->Visible()) continue;
        const QString stored = Parameter(slots_[i].key);
        const int code = stored.isEmpty() ? -1 : StoredCode(stored);
        // An empty value is rejected before the lookup. A code with no tray entry is passed over
        // as well, which lets the last loop use EntryOf's result without a test.
        if (stored.isEmpty() || !EntryOf(code)) continue;
        Clip* tile = NewTile(code);
        FrameTile(tile, code, TileMoment::SlotOnOpen);
        tile->SetMouseChildren(false);
        tile->setPos(SlotPlace(i));
        AddChild(tile);
        HoldInSlot(i, tile, code);
        SetPickUp(tile, true);
    }
    SetConfirm(AnswerComplete());

    ShowLanguageFrames(language);
    for (const TrayEntry& t : tray_) FrameTile(t.tile, t.code, TileMoment::TrayOnOpen);

    ShowSeason(season);

    if (Clip* back = Child(QStringLiteral("back"))) back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });
    for (const TrayEntry& t : tray_) {
        SetPickUp(t.tile, true);
        t.tile->SetMouseChildren(false);
    }
    for (const TrayEntry& t : tray_) t.tile->setPos(HomePosition(t.code, language));

    if (Clip* clock = Child(QStringLiteral("horloge"))) clock->SetHandler(PointerType::Tap, [this](PointerEvent&) { Clock(); });

    // The tray's own tile of a stored code goes, so that tile exists once, in the slot.
    for (const AnswerSlot& slot : slots_) {
        if (!slot.tile || TrayKeepsStoredTiles()) continue;
        TrayEntry* t = EntryOf(slot.code);
        delete t->tile.data();
        t->tile = nullptr;
    }
}

void QuestionPage::ShowSeason(const QString& season) {
    Clip* background = Child(QStringLiteral("background"));
    if (!background) return;
    for (const char* name : DayRecord::kSeasonNames)
        if (Clip* layer = background->Child(QString::fromLatin1(name))) layer->SetVisible(season == QLatin1String(name));
}

void QuestionPage::ShowLanguageFrames(const QString& language) {
    const int frame = Language::FrameOf(language);
    if (frame == 0) return;
    for (const char* name : kLanguageClips)
        if (Clip* c = Child(QString::fromLatin1(name))) c->ShowFrame(frame);
}

// Changes no record: a tile picked up still belongs to its tray entry or slot until the release,
// which is what StopMouseInput falls back on. Only a tray tile speaks, because TrayCode does not
// find a tile that stands in a slot.
void QuestionPage::DigitMouseDown(Clip* tile) {
    AddChild(tile);
    tile->StartDrag();
    tile->SetHandler(PointerType::Release, [this](PointerEvent& e) { DigitMouseUp(e.CurrentTarget()); });
    currentlydragged = tile;
    int code = -1;
    if (TrayCode(tile, code)) Narration(code, selectedaudio).Play();
}

// Settles a drop in one of three ways: into a slot, out of a slot back to the tray, or a tray tile
// home again. The code is read before any record changes, since EmptySlot resets it to -1.
// TrayCode overwrites it only when the tile is in the tray.
void QuestionPage::DigitMouseUp(Clip* tile) {
    tile->StopDrag();
    tile->ClearHandler(PointerType::Release);
    currentlydragged = nullptr;

    const int from = SlotOf(tile);
    int code = from >= 0 ? slots_[size_t(from)].code : -1;
    const bool fromTray = TrayCode(tile, code);
    const int target = SlotNear(tile);

    // Until the released tile has arrived, no tray tile can be picked up; the slot tiles can.
    LockTray();

    if (target >= 0) {
        const size_t to = size_t(target);
        // Example with two visible slots: the tile of code 3 goes from slot 0 to slot 1, where
        // code 5 stands. Code 5 returns to its tray entry, slot 0 is emptied to -1, and slot 1
        // then holds 3. AnswerComplete finds slot 0 without a tile, so Confirm goes off. A tile
        // dropped back on its own slot displaces and empties nothing.
        if (Clip* old = slots_[to].tile; old && old != tile) {
            const int oldCode = slots_[to].code;
            slots_[to].tile = nullptr;
            Displace(old, oldCode);
        }
        if (from >= 0 && from != target) EmptySlot(size_t(from));
        HoldInSlot(to, tile, code);
        // The tile may be deleted before the glide ends, so the callback holds a QPointer, which
        // turns null with its clip.
        QPointer<Clip> placed(tile);
        Glide(tile, SlotPlace(to), [this, placed, fromTray] {
            if (placed) ArrivedInSlot(placed, fromTray);
        });
        if (TrayOpensAtDrop()) ReAddEvents();
        SetConfirm(AnswerComplete());
        // A tile from the tray was still listed there when LockTray ran, so its press handler is
        // gone and has to be set again.
        SetPickUp(tile, true);
        // Comes after the records, the glide and Confirm are set: the override in
        // JudgingQuestionPage looks the tile up with SlotOf and may empty the slot again and start
        // a glide home, which replaces what was set above.
        AfterDrop(tile, code, fromTray);
        return;
    }
    if (from >= 0) {
        EmptySlot(size_t(from));
        LetGoFromSlot(tile, code);
        return;
    }
    ReturnHome(tile, code, [this] { ReAddEvents(); });
}

void QuestionPage::Displace(Clip* tile, int code) {
    HoldInTray(code, tile);
    ReturnHome(tile, code);
}

void QuestionPage::LetGoFromSlot(Clip* tile, int code) {
    HoldInTray(code, tile);
    ReturnHome(tile, code, [this] { ReAddEvents(); });
}

void QuestionPage::LockTray() {
    for (const TrayEntry& t : tray_)
        if (t.tile) SetPickUp(t.tile, false);
}

void QuestionPage::ReturnHome(Clip* tile, int code, std::function<void()> done) {
    Glide(tile, HomePosition(code, selectedlanguage), std::move(done));
}

void QuestionPage::ReAddEvents() {
    for (const TrayEntry& t : tray_)
        if (t.tile) SetPickUp(t.tile, true);
}

void QuestionPage::StopMouseInput() {
    if (Clip* tile = currentlydragged) {
        tile->StopDrag();
        tile->ClearHandler(PointerType::Release);
        int code = -1;
        const int slot = SlotOf(tile);
        // Decided by the records, which the drag has not touched: the slot first, then the tray
        // home, otherwise the tile's present place.
        const QPointF to = slot >= 0 ? SlotPlace(size_t(slot)) : TrayCode(tile, code) ? HomePosition(code, selectedlanguage) : tile->pos();
        // A tile picked up while it still glided (home after a miss, say) keeps that glide and
        // the unlock at its end; cancelling it would leave the tray locked.
        if (!ReAim(tile, to)) Glide(tile, to);
        currentlydragged = nullptr;
    }
    if (LanguageAudioWidget* widget = Widget()) widget->CloseIfOpen();
}

void QuestionPage::ChangeLanguage(const QString& language) {
    selectedlanguage = language;
    for (const AnswerSlot& slot : slots_)
        if (slot.tile) FrameTile(slot.tile, slot.code, TileMoment::AfterSwitch);
    ShowLanguageFrames(language);
    for (const TrayEntry& t : tray_) {
        Clip* tile = t.tile;
        if (!tile) continue;
        FrameTile(tile, t.code, TileMoment::AfterSwitch);
        if (!HomesFollowLanguage()) continue;
        // A tile still gliding home goes to its new home instead, in the time it had left and
        // with the unlock at its end; a tile at rest moves there at once.
        const QPointF home = HomePosition(t.code, language);
        if (!ReAim(tile, home)) tile->setPos(home);
    }
}

KeyValues QuestionPage::AnswerKeys() const {
    KeyValues pairs;
    for (const AnswerSlot& slot : slots_) pairs.push_back({slot.key, QString::number(slot.code)});
    return pairs;
}

void QuestionPage::Confirm() {
    if (!AnswerComplete()) return;
    Leave(QStringLiteral("page02"), AnswerKeys(), ReplacedKeys());
}
// No answer keys are passed, so a tile moved on the page but not confirmed does not reach the
// address.
void QuestionPage::GoBack() { Leave(QStringLiteral("page02"), {}, {}); }
void QuestionPage::Clock() { Leave(QStringLiteral("clock"), {}, {}); }

void QuestionPage::Leave(const QString& route, const KeyValues& answer, const KeyValues& replaced) {
    AddressStore& address = services_.address;
    address.Set(route + '?' + CarriedQuery(address.Value(), selectedlanguage, selectedaudio, answer, replaced));
}

Clip* QuestionPage::Slot(size_t slot) const { return slot < slots_.size() ? Child(slots_[slot].name) : nullptr; }

QPointF QuestionPage::SlotPlace(size_t slot) const {
    if (slot >= slots_.size()) return {};
    const Clip* s = Slot(slot);
    return (s ? s->pos() : QPointF()) + slots_[slot].offset;
}

// The null test matters: an entry whose tile stands in a slot holds null itself and would
// otherwise match a null tile. The code is written only on a match, so DigitMouseUp keeps the
// slot's code when this returns false.
bool QuestionPage::TrayCode(const Clip* tile, int& code) const {
    for (const TrayEntry& t : tray_) {
        if (tile && t.tile == tile) {
            code = t.code;
            return true;
        }
    }
    return false;
}

int QuestionPage::SlotOf(const Clip* tile) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (tile && slots_[i].tile == tile) return int(i);
    return -1;
}

// Returns the first visible slot within reach in the order the slots were added, not the nearest
// one. The distance runs from centre to centre, and exactly kDropDistance is already a miss.
int QuestionPage::SlotNear(const Clip* tile) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Clip* slot = Slot(i);
        if (slot && slot->Visible() && QLineF(tile->Centre(), slot->Centre()).length() < kDropDistance) return int(i);
    }
    return -1;
}

// Clears the slot's tile but not its code; the callers overwrite the code through HoldInSlot or
// reset it through EmptySlot.
void QuestionPage::HoldInTray(int code, Clip* tile) {
    if (const int slot = SlotOf(tile); slot >= 0) slots_[size_t(slot)].tile = nullptr;
    if (TrayEntry* t = EntryOf(code)) {
        t->tile = tile;
        tile->SetName(t->name);
    }
}

void QuestionPage::HoldInSlot(size_t slot, Clip* tile, int code) {
    // Only this very tile leaves the tray. At opening the stored answer is a second tile with the
    // same code, and the tray's own one stays listed until the end of Initialize, or longer when
    // TrayKeepsStoredTiles says so.
    if (TrayEntry* t = EntryOf(code); t && t->tile == tile) t->tile = nullptr;
    slots_[slot].tile = tile;
    slots_[slot].code = code;
    tile->SetName(QStringLiteral("old") + slots_[slot].name);
}

void QuestionPage::EmptySlot(size_t slot) {
    if (slot >= slots_.size()) return;
    slots_[slot].tile = nullptr;
    slots_[slot].code = -1;
    SetConfirm(false);
}

bool QuestionPage::AnswerComplete() const {
    if (slots_.empty()) return false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Clip* slot = Slot(i);
        // A hidden slot asks for no tile, so it does not hold Confirm back. A page without slots
        // is never complete.
        if (slot && !slot->Visible()) continue;
        if (!slots_[i].tile) return false;
    }
    return true;
}

void QuestionPage::SetConfirm(bool enabled) {
    Clip* confirm = Child(QStringLiteral("confirm"));
    if (!confirm) return;
    confirm->SetAlpha(enabled ? 1 : kDisabledAlpha);
    if (enabled) confirm->SetHandler(PointerType::Tap, [this](PointerEvent&) { Confirm(); });
    else confirm->ClearHandler(PointerType::Tap);
}

// Both arrows are cleared before the language is looked up, so an unknown language leaves them
// without effect instead of with the handlers of the last one. In a right-to-left language the
// left arrow runs next and the right one previous.
void QuestionPage::WirePagingArrows(const QString& language, std::function<void()> next,
                                    std::function<void()> previous) {
    Clip* right = Child(QStringLiteral("arrowright"));
    Clip* left = Child(QStringLiteral("arrowleft"));
    if (!right || !left) return;
    right->ClearHandler(PointerType::Tap);
    left->ClearHandler(PointerType::Tap);
    const Language* l = Language::Find(language);
    if (!l) return;
    const Clip::Handler forward = [next = std::move(next)](PointerEvent&) { next(); };
    const Clip::Handler backward = [previous = std::move(previous)](PointerEvent&) { previous(); };
    right->SetHandler(PointerType::Tap, l->rightToLeft ? backward : forward);
    left->SetHandler(PointerType::Tap, l->rightToLeft ? forward : backward);
}

void QuestionPage::SetPickUp(Clip* tile, bool on) {
    if (!on) {
        tile->ClearHandler(PointerType::Press);
        return;
    }
    tile->SetHandler(PointerType::Press, [this](PointerEvent& e) { DigitMouseDown(e.CurrentTarget()); });
}

// Killing the running glide also drops its callback, so an earlier done does not run. The new one
// is given to a single axis, or it would run twice.
void QuestionPage::Glide(Clip* clip, QPointF to, std::function<void()> done) {
    Tweener::KillTweensOf(clip);
    Tweener::To(clip, Tweener::Property::X, to.x(), kGlideSeconds);
    // The y glide is stepped after the x glide, so at its end both stand at their place.
    Tweener::To(clip, Tweener::Property::Y, to.y(), kGlideSeconds, std::move(done));
}

// Both calls are made before their results are joined: an && of the calls themselves would skip y
// when x has no glide. False tells the caller to move or glide the clip itself.
bool QuestionPage::ReAim(Clip* clip, QPointF to) {
    const bool x = Tweener::Retarget(clip, Tweener::Property::X, to.x());
    const bool y = Tweener::Retarget(clip, Tweener::Property::Y, to.y());
    return x && y;
}
