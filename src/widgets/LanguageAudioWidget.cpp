/*
 * Lets a display and a narration language be picked in a panel and hands the pair to the host page
 * on OK. Two pairs of strings carry the state: picks write newlanguage and newsound at once, OK
 * copies them into oldlanguage and oldsound and then calls the host, and Cancel copies the old
 * pair back and shows it again. The isopen flag gates every pick and close, so taps that arrive
 * while the panel fades out change nothing. Initialize has to run before the panel is used, since
 * it creates the spoken names and sets both pairs.
 */
#include "LanguageAudioWidget.h"

#include "app/Page.h"
#include "platform/Tweener.h"

#include <array>

namespace {

constexpr double kFadeSeconds = 0.3;

// The panel's marks: a0..a3 show the display language and a4..a7 the narration language, each
// group in the order English, French, Lebanese, Arabic.
int MarkOf(LanguageId id) {
    switch (id) {
    case LanguageId::English: return 0;
    case LanguageId::French: return 1;
    case LanguageId::Lebanese: return 2;
    // Arabic leaves the switch for the return below it, so every path returns a value.
    case LanguageId::Arabic: break;
    }
    return 3;
}

// Each language has a display label (also the panel's display button), a narration label and a
// narration button in the panel, named after its code.
QString Label(const Language& l, bool display) { return display ? l.Code() : l.Code() + QStringLiteral("_small"); }
QString SoundButton(const Language& l) { return l.Code() + QStringLiteral("_sound"); }
// Lebanese is a2 for display and a6 for narration.
QString Mark(const Language& l, bool display) { return QStringLiteral("a%1").arg(MarkOf(l.id) + (display ? 0 : 4)); }

}  // namespace

LanguageAudioWidget::LanguageAudioWidget(Services& services, LanguageHostPage* host)
    : Clip(services.assets, QStringLiteral("LanguageAudioWidget")), host_(host), services_(services) {
    if (Clip* panel = Panel()) {
        panel->SetVisible(false);
        // Starts at zero so that the first showPanel fades in from nothing.
        panel->SetAlpha(0);
        // While it fades, the page beneath it is one still picture.
        panel->SetVeil(true);
    }
    // Every tap inside the widget ends here: none reaches the host page.
    SetHandler(PointerType::Tap, [](PointerEvent& e) { e.StopPropagation(); });
    Wire();
}

Clip* LanguageAudioWidget::Panel() const { return Child(QStringLiteral("panel")); }

// Skips a null clip, so callers can pass the result of Child unchecked. The event is stopped
// before the action runs.
void LanguageAudioWidget::OnTap(Clip* clip, std::function<void()> action) {
    if (!clip) return;
    clip->SetHandler(PointerType::Tap, [action = std::move(action)](PointerEvent& e) {
        e.StopPropagation();
        action();
    });
}

void LanguageAudioWidget::Wire() {
    for (const Language& l : kLanguages) {
        OnTap(Child(Label(l, true)), [this] { showPanel(); });
        OnTap(Child(Label(l, false)), [this] { showPanel(); });
    }
    Clip* panel = Panel();
    if (!panel) return;
    OnTap(panel->Child(QStringLiteral("ok")), [this] { ClosePanelOk(); });
    OnTap(panel->Child(QStringLiteral("cancel")), [this] { ClosePanelCancel(); });
    for (const Language& l : kLanguages) {
        OnTap(panel->Child(Label(l, true)), [this, id = l.id] { PickDisplay(id); });
        OnTap(panel->Child(SoundButton(l)), [this, id = l.id] { PickAudio(id); });
    }
}

void LanguageAudioWidget::ShowInGroup(bool display, const QString& language) {
    const Language* chosen = Language::Find(language);
    if (!chosen) return;
    Clip* panel = Panel();
    for (const Language& l : kLanguages) {
        // Compared by address, so Find must return an element of kLanguages itself, not a copy.
        const bool on = &l == chosen;
        if (Clip* label = Child(Label(l, display))) label->SetVisible(on);
        if (panel)
            if (Clip* mark = panel->Child(Mark(l, display))) mark->SetVisible(on);
    }
}

void LanguageAudioWidget::Configure(const QString& language, const QString& audio) {
    ShowInGroup(true, language);
    ShowInGroup(false, audio);
}

void LanguageAudioWidget::Initialize(const QString& language, const QString& audio) {
    isopen = false;
    names.Create(services_.sound);
    // With both pairs equal, OK or Cancel without a pick keeps the languages as given.
    oldlanguage = newlanguage = language;
    oldsound = newsound = audio;
    Configure(language, audio);
}

void LanguageAudioWidget::PickAudio(LanguageId id) {
    if (!isopen) return;
    names.Of(id).Play();
    const QString language = Language::CodeOf(id);
    ShowInGroup(false, language);
    newsound = language;
}

void LanguageAudioWidget::PickDisplay(LanguageId id) {
    if (!isopen) return;
    const QString language = Language::CodeOf(id);
    ShowInGroup(true, language);
    newlanguage = language;
    // This overwrites an earlier narration pick: for French display with Arabic narration, the
    // display has to be picked first.
    PickAudio(id);
}

void LanguageAudioWidget::ChangeAudioToEnglish() { PickAudio(LanguageId::English); }
void LanguageAudioWidget::ChangeAudioToFrench() { PickAudio(LanguageId::French); }
void LanguageAudioWidget::ChangeAudioToArabic() { PickAudio(LanguageId::Arabic); }
void LanguageAudioWidget::ChangeAudioToLebanese() { PickAudio(LanguageId::Lebanese); }
void LanguageAudioWidget::ChangeToEnglish() { PickDisplay(LanguageId::English); }
void LanguageAudioWidget::ChangeToFrench() { PickDisplay(LanguageId::French); }
void LanguageAudioWidget::ChangeToArabic() { PickDisplay(LanguageId::Arabic); }
void LanguageAudioWidget::ChangeToLebanese() { PickDisplay(LanguageId::Lebanese); }

void LanguageAudioWidget::showPanel() {
    if (isopen) return;
    isopen = true;
    if (Clip* panel = Panel()) {
        panel->SetVisible(true);
        // A fade-out from a close just before may still be running, and would hide the panel at
        // its end.
        Tweener::KillTweensOf(panel);
        Tweener::To(panel, Tweener::Property::Alpha, 1, kFadeSeconds);
    }
    // On top of every tile and control of the page, also of a tile raised by a drag.
    if (Clip* parent = ParentClip()) parent->AddChild(this);
}

void LanguageAudioWidget::FadeOut() {
    Clip* panel = Panel();
    if (!panel) return;
    Tweener::KillTweensOf(panel);
    Tweener::To(panel, Tweener::Property::Alpha, 0, kFadeSeconds, [panel] { panel->SetVisible(false); });
}

void LanguageAudioWidget::ClosePanelOk() {
    if (!isopen) return;
    isopen = false;
    // Stored before the host is called, so the fields already hold the new choice when it reacts.
    oldlanguage = newlanguage;
    oldsound = newsound;
    if (host_) {
        if (const Language* l = Language::Find(oldlanguage)) host_->ChangeDisplayTo(l->id);
        if (const Language* l = Language::Find(oldsound)) host_->ChangeAudioTo(l->id);
    }
    FadeOut();
}

void LanguageAudioWidget::ClosePanelCancel() {
    if (!isopen) return;
    isopen = false;
    newlanguage = oldlanguage;
    newsound = oldsound;
    // Puts labels and marks back, as each pick has already changed them.
    Configure(oldlanguage, oldsound);
    FadeOut();
}

// Does nothing on a closed panel, as ClosePanelCancel checks isopen first.
void LanguageAudioWidget::CloseIfOpen() { ClosePanelCancel(); }
