#include "LanguageAudioWidget.h"

#include "app/Page.h"
#include "platform/Tweener.h"

#include <array>

namespace {

constexpr double kFadeSeconds = 0.3;

using HostCall = void (LanguageHostPage::*)();
using WidgetCall = void (LanguageAudioWidget::*)();

// One row per language, in the order of the panel's marks: a0..a3 are the display marks and
// a4..a7 the narration marks of English, French, Lebanese and Arabic.
struct LanguageRow {
    const char* code;
    const char* label;        // display label outside the panel, and the panel's display button
    const char* smallLabel;   // narration label outside the panel
    const char* soundButton;  // the panel's narration button
    const char* displayMark;
    const char* soundMark;
    HostCall hostDisplay;
    HostCall hostAudio;
    WidgetCall pickDisplay;
    WidgetCall pickAudio;
};

constexpr std::array<LanguageRow, 4> kRows = {{
    {"english", "english", "english_small", "english_sound", "a0", "a4", &LanguageHostPage::ChangeToEnglish,
     &LanguageHostPage::ChangeAudioToEnglish, &LanguageAudioWidget::ChangeToEnglish,
     &LanguageAudioWidget::ChangeAudioToEnglish},
    {"french", "french", "french_small", "french_sound", "a1", "a5", &LanguageHostPage::ChangeToFrench,
     &LanguageHostPage::ChangeAudioToFrench, &LanguageAudioWidget::ChangeToFrench,
     &LanguageAudioWidget::ChangeAudioToFrench},
    {"lebanese", "lebanese", "lebanese_small", "lebanese_sound", "a2", "a6", &LanguageHostPage::ChangeToLebanese,
     &LanguageHostPage::ChangeAudioToLebanese, &LanguageAudioWidget::ChangeToLebanese,
     &LanguageAudioWidget::ChangeAudioToLebanese},
    {"arabic", "arabic", "arabic_small", "arabic_sound", "a3", "a7", &LanguageHostPage::ChangeToArabic,
     &LanguageHostPage::ChangeAudioToArabic, &LanguageAudioWidget::ChangeToArabic,
     &LanguageAudioWidget::ChangeAudioToArabic},
}};

const LanguageRow* RowOf(const QString& code) {
    for (const LanguageRow& r : kRows)
        if (code == QLatin1String(r.code)) return &r;
    return nullptr;
}

QString S(const char* name) { return QString::fromLatin1(name); }

}  // namespace

LanguageAudioWidget::LanguageAudioWidget(Services& services)
    : Clip(services.assets, QStringLiteral("LanguageAudioWidget")), services_(services) {
    if (Clip* panel = Panel()) {
        panel->SetVisible(false);
        panel->SetAlpha(0);
    }
    // Every tap inside the widget ends here: none reaches the host page.
    SetHandler(PointerType::Tap, [](PointerEvent& e) { e.StopPropagation(); });
    Wire();
}

Clip* LanguageAudioWidget::Panel() const { return Child(QStringLiteral("panel")); }

LanguageHostPage* LanguageAudioWidget::Host() const { return dynamic_cast<LanguageHostPage*>(ParentClip()); }

void LanguageAudioWidget::OnTap(Clip* clip, std::function<void()> action) {
    if (!clip) return;
    clip->SetHandler(PointerType::Tap, [action = std::move(action)](PointerEvent& e) {
        e.StopPropagation();
        action();
    });
}

void LanguageAudioWidget::Wire() {
    for (const LanguageRow& r : kRows) {
        OnTap(Child(S(r.label)), [this] { showPanel(); });
        OnTap(Child(S(r.smallLabel)), [this] { showPanel(); });
    }
    Clip* panel = Panel();
    if (!panel) return;
    OnTap(panel->Child(QStringLiteral("ok")), [this] { ClosePanelOk(); });
    OnTap(panel->Child(QStringLiteral("cancel")), [this] { ClosePanelCancel(); });
    for (const LanguageRow& r : kRows) {
        OnTap(panel->Child(S(r.label)), [this, call = r.pickDisplay] { (this->*call)(); });
        OnTap(panel->Child(S(r.soundButton)), [this, call = r.pickAudio] { (this->*call)(); });
    }
}

void LanguageAudioWidget::ShowInGroup(bool display, const QString& language) {
    const LanguageRow* chosen = RowOf(language);
    if (!chosen) return;
    Clip* panel = Panel();
    for (const LanguageRow& r : kRows) {
        const bool on = &r == chosen;
        if (Clip* label = Child(S(display ? r.label : r.smallLabel))) label->SetVisible(on);
        if (panel)
            if (Clip* mark = panel->Child(S(display ? r.displayMark : r.soundMark))) mark->SetVisible(on);
    }
}

void LanguageAudioWidget::Configure(const QString& language, const QString& audio) {
    ShowInGroup(true, language);
    ShowInGroup(false, audio);
}

void LanguageAudioWidget::Initialize(const QString& language, const QString& audio) {
    isopen = false;
    en_language = Sound(services_.sound, QStringLiteral("EN_Language"));
    fr_language = Sound(services_.sound, QStringLiteral("FR_Language"));
    ar_language = Sound(services_.sound, QStringLiteral("AR_ARABI"));
    lb_language = Sound(services_.sound, QStringLiteral("LB_Language"));
    oldlanguage = newlanguage = language;
    oldsound = newsound = audio;
    Configure(language, audio);
}

void LanguageAudioWidget::PickAudio(const QString& language, const Sound& name) {
    if (!isopen) return;
    name.Play();
    ShowInGroup(false, language);
    newsound = language;
}

void LanguageAudioWidget::PickDisplay(const QString& language, void (LanguageAudioWidget::*audio)()) {
    if (!isopen) return;
    ShowInGroup(true, language);
    newlanguage = language;
    (this->*audio)();
}

void LanguageAudioWidget::ChangeAudioToEnglish() { PickAudio(QStringLiteral("english"), en_language); }
void LanguageAudioWidget::ChangeAudioToFrench() { PickAudio(QStringLiteral("french"), fr_language); }
void LanguageAudioWidget::ChangeAudioToArabic() { PickAudio(QStringLiteral("arabic"), ar_language); }
void LanguageAudioWidget::ChangeAudioToLebanese() { PickAudio(QStringLiteral("lebanese"), lb_language); }

void LanguageAudioWidget::ChangeToEnglish() {
    PickDisplay(QStringLiteral("english"), &LanguageAudioWidget::ChangeAudioToEnglish);
}
void LanguageAudioWidget::ChangeToFrench() {
    PickDisplay(QStringLiteral("french"), &LanguageAudioWidget::ChangeAudioToFrench);
}
void LanguageAudioWidget::ChangeToArabic() {
    PickDisplay(QStringLiteral("arabic"), &LanguageAudioWidget::ChangeAudioToArabic);
}
void LanguageAudioWidget::ChangeToLebanese() {
    PickDisplay(QStringLiteral("lebanese"), &LanguageAudioWidget::ChangeAudioToLebanese);
}

void LanguageAudioWidget::showPanel() {
    if (isopen) return;
    isopen = true;
    if (Clip* panel = Panel()) {
        panel->SetVisible(true);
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
    oldlanguage = newlanguage;
    oldsound = newsound;
    if (LanguageHostPage* host = Host()) {
        if (const LanguageRow* r = RowOf(oldlanguage)) (host->*(r->hostDisplay))();
        if (const LanguageRow* r = RowOf(oldsound)) (host->*(r->hostAudio))();
    }
    FadeOut();
}

void LanguageAudioWidget::ClosePanelCancel() {
    if (!isopen) return;
    isopen = false;
    newlanguage = oldlanguage;
    newsound = oldsound;
    Configure(oldlanguage, oldsound);
    FadeOut();
}

void LanguageAudioWidget::CloseIfOpen() { ClosePanelCancel(); }
