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

QuestionPage::QuestionPage(Services& services, const QString& className, QString key, QPointF offset)
    : LanguageHostPage(services, className), key_(std::move(key)), offset_(offset) {
    Install(QStringLiteral("horloge"), new Horloge(services));
    Install(QStringLiteral("newwidget"), new LanguageAudioWidget(services, this));
}

void QuestionPage::BindAnswer(int& code, Clip*& slotTile) {
    code_ = &code;
    slotTile_ = &slotTile;
}

void QuestionPage::AddTrayTile(int code, const QString& name, Clip*& field, Clip* tile) {
    tray_.push_back(TrayTile{code, name, &field});
    tile->SetName(name);
    field = tile;
    AddChild(tile);
}

QString QuestionPage::Parameter(const QString& key) const { return services_.address.Parameter(key); }

LanguageAudioWidget* QuestionPage::Widget() const {
    return dynamic_cast<LanguageAudioWidget*>(Child(QStringLiteral("newwidget")));
}

void QuestionPage::Initialize() {
    const QString language = Parameter(QStringLiteral("language"));
    const QString audio = Parameter(QStringLiteral("audio"));
    const QString season = Parameter(QStringLiteral("season"));
    const QString stored = Parameter(key_);
    const QString autocorrect = Parameter(QStringLiteral("autocorrect"));

    currentlydragged = nullptr;
    selectedlanguage = language;
    selectedaudio = audio;

    if (Clip* title = Child(QStringLiteral("title"))) title->SetMouseEnabled(false);
    if (Clip* notice = Child(QStringLiteral("autotext")); notice && autocorrect == QLatin1String("false"))
        notice->SetVisible(false);

    CreateSounds();
    if (LanguageAudioWidget* widget = Widget()) widget->Initialize(language, audio);

    // A stored answer stands in the slot as a tile of its own; a value that is no code of the
    // page counts as no answer. It is never judged.
    *code_ = -1;
    *slotTile_ = nullptr;
    const int code = stored.isEmpty() ? -1 : Address::ReadCode(stored);
    if (!stored.isEmpty() && FieldOf(code)) {
        Clip* tile = NewTile(code);
        FrameTile(tile, code, TileMoment::SlotOnOpen);
        tile->SetMouseChildren(false);
        tile->setPos(SlotPlace());
        AddChild(tile);
        HoldInSlot(tile, code);
        SetConfirm(true);
        SetPickUp(tile, true);
    } else {
        SetConfirm(false);
    }

    ShowLanguageFrames(language);
    for (const TrayTile& t : tray_) FrameTile(*t.field, t.code, TileMoment::TrayOnOpen);

    ShowSeason(season);

    if (Clip* back = Child(QStringLiteral("back"))) back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });
    for (const TrayTile& t : tray_) {
        SetPickUp(*t.field, true);
        (*t.field)->SetMouseChildren(false);
    }
    for (const TrayTile& t : tray_) (*t.field)->setPos(HomePosition(t.code, language));

    if (Clip* clock = Child(QStringLiteral("horloge"))) clock->SetHandler(PointerType::Tap, [this](PointerEvent&) { Clock(); });

    // The tray's own tile of the stored code goes, so that tile exists once, in the slot.
    if (*slotTile_) {
        Clip** field = FieldOf(*code_);
        delete *field;
        *field = nullptr;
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

void QuestionPage::DigitMouseDown(Clip* tile) {
    AddChild(tile);
    tile->StartDrag();
    tile->SetHandler(PointerType::Release, [this](PointerEvent& e) { DigitMouseUp(e.CurrentTarget()); });
    currentlydragged = tile;
    int code = -1;
    if (TrayCode(tile, code)) Narration(code, selectedaudio).Play();
}

void QuestionPage::DigitMouseUp(Clip* tile) {
    tile->StopDrag();
    tile->ClearHandler(PointerType::Release);
    currentlydragged = nullptr;

    int code = *code_;
    const bool fromTray = TrayCode(tile, code);
    const QLineF between(tile->Centre(), Slot() ? Slot()->Centre() : QPointF());

    // Until the released tile has arrived, no tray tile can be picked up; the slot tile can.
    for (const TrayTile& t : tray_)
        if (*t.field) SetPickUp(*t.field, false);

    if (Slot() && between.length() < kDropDistance) {
        if (Clip* old = *slotTile_; old && old != tile) {
            const int oldCode = *code_;
            HoldInTray(oldCode, old);
            ReturnHome(old, oldCode);
        }
        HoldInSlot(tile, code);
        Glide(tile, SlotPlace());
        ReAddEvents();
        SetConfirm(true);
        SetPickUp(tile, true);
        AfterDrop(tile, code, fromTray);
        return;
    }
    if (!fromTray) {
        HoldInTray(code, tile);
        EmptySlot();
    }
    ReturnHome(tile, code, [this] { ReAddEvents(); });
}

void QuestionPage::ReturnHome(Clip* tile, int code, std::function<void()> done) {
    Glide(tile, HomePosition(code, selectedlanguage), std::move(done));
}

void QuestionPage::ReAddEvents() {
    for (const TrayTile& t : tray_)
        if (*t.field) SetPickUp(*t.field, true);
}

void QuestionPage::StopMouseInput() {
    if (Clip* tile = currentlydragged) {
        tile->StopDrag();
        tile->ClearHandler(PointerType::Release);
        int code = -1;
        const QPointF to = TrayCode(tile, code) ? HomePosition(code, selectedlanguage) : SlotPlace();
        // A tile picked up while it still glided (home after a miss, say) keeps that glide and
        // the unlock at its end; cancelling it would leave the tray locked.
        if (!ReAim(tile, to)) Glide(tile, to);
        currentlydragged = nullptr;
    }
    if (LanguageAudioWidget* widget = Widget()) widget->CloseIfOpen();
}

void QuestionPage::ChangeLanguage(const QString& language) {
    selectedlanguage = language;
    if (Clip* tile = *slotTile_) FrameTile(tile, *code_, TileMoment::AfterSwitch);
    ShowLanguageFrames(language);
    for (const TrayTile& t : tray_) {
        Clip* tile = *t.field;
        if (!tile) continue;
        FrameTile(tile, t.code, TileMoment::AfterSwitch);
        if (!HomesFollowLanguage()) continue;
        // A tile still gliding home goes to its new home instead, in the time it had left and
        // with the unlock at its end; a tile at rest moves there at once.
        const QPointF home = HomePosition(t.code, language);
        if (!ReAim(tile, home)) tile->setPos(home);
    }
}

KeyValues QuestionPage::AnswerKeys() const { return {{key_, QString::number(*code_)}}; }

void QuestionPage::Confirm() { Leave(QStringLiteral("page02"), AnswerKeys(), ReplacedKeys()); }
void QuestionPage::GoBack() { Leave(QStringLiteral("page02"), {}, {}); }
void QuestionPage::Clock() { Leave(QStringLiteral("clock"), {}, {}); }

void QuestionPage::Leave(const QString& route, const KeyValues& answer, const KeyValues& replaced) {
    AddressStore& address = services_.address;
    address.Set(route + '?' + CarriedQuery(address.Value(), selectedlanguage, selectedaudio, answer, replaced));
}

QPointF QuestionPage::SlotPlace() const { return Slot() ? Slot()->pos() + offset_ : offset_; }

Clip** QuestionPage::FieldOf(int code) const {
    for (const TrayTile& t : tray_)
        if (t.code == code) return t.field;
    return nullptr;
}

bool QuestionPage::TrayCode(const Clip* tile, int& code) const {
    for (const TrayTile& t : tray_) {
        if (tile && *t.field == tile) {
            code = t.code;
            return true;
        }
    }
    return false;
}

void QuestionPage::HoldInTray(int code, Clip* tile) {
    for (const TrayTile& t : tray_) {
        if (t.code != code) continue;
        *t.field = tile;
        tile->SetName(t.name);
    }
}

void QuestionPage::HoldInSlot(Clip* tile, int code) {
    if (Clip** field = FieldOf(code); field && *field == tile) *field = nullptr;
    *slotTile_ = tile;
    *code_ = code;
    tile->SetName(QStringLiteral("old") + key_);
}

void QuestionPage::EmptySlot() {
    *slotTile_ = nullptr;
    *code_ = -1;
    SetConfirm(false);
}

void QuestionPage::SetConfirm(bool enabled) {
    Clip* confirm = Child(QStringLiteral("confirm"));
    if (!confirm) return;
    confirm->SetAlpha(enabled ? 1 : kDisabledAlpha);
    if (enabled) confirm->SetHandler(PointerType::Tap, [this](PointerEvent&) { Confirm(); });
    else confirm->ClearHandler(PointerType::Tap);
}

void QuestionPage::SetPickUp(Clip* tile, bool on) {
    if (!on) {
        tile->ClearHandler(PointerType::Press);
        return;
    }
    tile->SetHandler(PointerType::Press, [this](PointerEvent& e) { DigitMouseDown(e.CurrentTarget()); });
}

void QuestionPage::Glide(Clip* clip, QPointF to, std::function<void()> done) {
    Tweener::KillTweensOf(clip);
    Tweener::To(clip, Tweener::Property::X, to.x(), kGlideSeconds);
    // The y glide is stepped after the x glide, so at its end both stand at their place.
    Tweener::To(clip, Tweener::Property::Y, to.y(), kGlideSeconds, std::move(done));
}

bool QuestionPage::ReAim(Clip* clip, QPointF to) {
    const bool x = Tweener::Retarget(clip, Tweener::Property::X, to.x());
    const bool y = Tweener::Retarget(clip, Tweener::Property::Y, to.y());
    return x && y;
}
