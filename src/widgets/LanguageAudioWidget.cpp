#include "LanguageAudioWidget.h"

#include "app/Page.h"
#include "platform/AssetLibrary.h"
#include "platform/FrameTicker.h"
#include "platform/Tweener.h"

#include <array>

namespace {

constexpr double kFadeSeconds = 0.3;

struct WidgetLanguage {
    const char* code;
    const char* label;        // display label of the widget, and display button of the panel
    const char* smallLabel;   // narration label of the widget
    const char* soundButton;  // narration button of the panel
    const char* displayMark;
    const char* narrationMark;
    Sound LanguageAudioWidget::*name;
    void (LanguageHostPage::*display)();
    void (LanguageHostPage::*narration)();
};

// The four languages; the marks run English, French, Lebanese, Arabic in each group.
const std::array<WidgetLanguage, 4> kLanguages = {{
    {"english", "english", "english_small", "english_sound", "a0", "a4", &LanguageAudioWidget::en_language,
     &LanguageHostPage::ChangeToEnglish, &LanguageHostPage::ChangeAudioToEnglish},
    {"french", "french", "french_small", "french_sound", "a1", "a5", &LanguageAudioWidget::fr_language,
     &LanguageHostPage::ChangeToFrench, &LanguageHostPage::ChangeAudioToFrench},
    {"arabic", "arabic", "arabic_small", "arabic_sound", "a3", "a7", &LanguageAudioWidget::ar_language,
     &LanguageHostPage::ChangeToArabic, &LanguageHostPage::ChangeAudioToArabic},
    {"lebanese", "lebanese", "lebanese_small", "lebanese_sound", "a2", "a6", &LanguageAudioWidget::lb_language,
     &LanguageHostPage::ChangeToLebanese, &LanguageHostPage::ChangeAudioToLebanese},
}};

enum Language { kEnglish, kFrench, kArabic, kLebanese };

const WidgetLanguage* Find(const QString& code) {
    for (const WidgetLanguage& l : kLanguages)
        if (code == QLatin1String(l.code)) return &l;
    return nullptr;
}

void Show(Clip* clip, bool on) {
    if (clip) clip->SetVisible(on);
}

}  // namespace

LanguageAudioWidget::LanguageAudioWidget(Services& services)
    : Clip(services.assets, QStringLiteral("LanguageAudioWidget")), services_(services) {
    if (Clip* panel = Panel()) {
        panel->SetVisible(false);
        panel->SetAlpha(0);
    }
    // Taps anywhere on the widget, its closed labels and its open panel alike, stay with it.
    SetHandler(PointerType::Tap, [](PointerEvent& e) { e.StopPropagation(); });
    // The buttons are wired on the first displayed frame.
    auto* firstFrame = new FrameTicker(this, {});
    firstFrame->setObjectName(QStringLiteral("wiring"));
    QPointer<FrameTicker> guard = firstFrame;
    *firstFrame = FrameTicker(this, {});
    (void)guard;
}

Clip* LanguageAudioWidget::Panel() const { return Child(QStringLiteral("panel")); }
