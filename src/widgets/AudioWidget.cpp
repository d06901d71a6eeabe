#include "AudioWidget.h"

#include "platform/FilledRect.h"
#include "platform/Tweener.h"

#include <array>

namespace {

constexpr double kFadeSeconds = 0.3;
constexpr QSizeF kCatcherSize(1024, 768);

const std::array<QString, 4> kButtons = {QStringLiteral("english"), QStringLiteral("french"),
                                         QStringLiteral("arabic"), QStringLiteral("lebanese")};

}  // namespace

FilledRect* CatchPressesOutside(Clip* widget, Clip::Handler onPress) {
    Clip* parent = widget->ParentClip();
    if (!parent) return nullptr;
    auto* rect = new FilledRect(kCatcherSize, Qt::black, 0);
    rect->SetName(QStringLiteral("background"));
    rect->SetPosition(0, 0);
    rect->SetHandler(PointerType::Press, std::move(onPress));
    parent->AddChild(rect);
    parent->AddChild(widget);
    return rect;
}

void StopCatchingPresses(FilledRect*& background) {
    if (!background) return;
    background->ClearHandler(PointerType::Press);
    background->RemoveFromParent();
    background->deleteLater();
    background = nullptr;
}

AudioWidget::AudioWidget(Services& services) : Clip(services.assets, QStringLiteral("AudioWidget")), services_(services) {
    // Closed, the language buttons are hidden.
    for (const QString& name : kButtons)
        if (Clip* b = Child(name)) {
            b->SetVisible(false);
            b->SetAlpha(0);
        }
    if (Clip* button = Child(QStringLiteral("button")))
        button->SetHandler(PointerType::Tap, [this](PointerEvent& e) { showPanel(&e); });
    const std::array<void (AudioWidget::*)(), 4> handlers = {
        &AudioWidget::ChangeAudioToEnglish, &AudioWidget::ChangeAudioToFrench, &AudioWidget::ChangeAudioToArabic,
        &AudioWidget::ChangeAudioToLebanese};
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (Clip* b = Child(kButtons[i]))
            b->SetHandler(PointerType::Tap, [this, h = handlers[i]](PointerEvent&) { (this->*h)(); });
}

void AudioWidget::Initialize() {
    isopen = false;
    en_language = Sound(services_.sound, QStringLiteral("EN_Language"));
    fr_language = Sound(services_.sound, QStringLiteral("FR_Language"));
    ar_language = Sound(services_.sound, QStringLiteral("AR_ARABI"));
    lb_language = Sound(services_.sound, QStringLiteral("LB_Language"));
}

void AudioWidget::showPanel(PointerEvent* event) {
    if (event) event->StopPropagation();
    if (isopen) Close();
    else Open();
}

void AudioWidget::CloseIfOpen() {
    if (isopen) Close();
}

void AudioWidget::Open() {
    isopen = true;
    for (const QString& name : kButtons) {
        Clip* b = Child(name);
        if (!b) continue;
        b->SetVisible(true);
        Tweener::KillTweensOf(b);
        Tweener::To(b, Tweener::Property::Alpha, 1, kFadeSeconds);
    }
    StopCatchingPresses(background);
    background = CatchPressesOutside(this, [this](PointerEvent& e) { showPanel(&e); });
}

void AudioWidget::Close() {
    isopen = false;
    for (const QString& name : kButtons) {
        Clip* b = Child(name);
        if (!b) continue;
        Tweener::KillTweensOf(b);
        Tweener::To(b, Tweener::Property::Alpha, 0, kFadeSeconds, [b] { b->SetVisible(false); });
    }
    StopCatchingPresses(background);
}

void AudioWidget::Speak(const Sound& name) const {
    if (isopen) name.Play();
}

void AudioWidget::ChangeAudioToEnglish() { Speak(en_language); }
void AudioWidget::ChangeAudioToFrench() { Speak(fr_language); }
void AudioWidget::ChangeAudioToArabic() { Speak(ar_language); }
void AudioWidget::ChangeAudioToLebanese() { Speak(lb_language); }
