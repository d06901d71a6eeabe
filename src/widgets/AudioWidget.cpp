/*
 * Opens and closes a set of language buttons by fading them, and plays a language's name when its
 * button is tapped. The isopen flag decides which way showPanel goes and whether Speak makes a
 * sound. While open, a transparent catcher in the parent sends outside presses to showPanel, which
 * then closes the widget. Initialize has to fill the names before a button can speak.
 */
#include "AudioWidget.h"

#include "platform/FilledRect.h"
#include "platform/Tweener.h"

#include <array>

namespace {

constexpr double kFadeSeconds = 0.3;
constexpr QSizeF kCatcherSize(1024, 768);


}  // namespace

// Returns null when the widget has no parent; it then opens without a catcher.
FilledRect* CatchPressesOutside(Clip* widget, Clip::Handler onPress) {
    Clip* parent = widget->ParentClip();
    if (!parent) return nullptr;
    auto* rect = new FilledRect(kCatcherSize, Qt::black, 0);
    rect->SetName(QStringLiteral("background"));
    rect->SetPosition(0, 0);
    rect->SetHandler(PointerType::Press, std::move(onPress));
    parent->AddChild(rect);
    // Added again after the catcher so that the widget stands above it and its own buttons still
    // get their presses.
    parent->AddChild(widget);
    return rect;
}

void StopCatchingPresses(FilledRect*& background) {
    if (!background) return;
    background->ClearHandler(PointerType::Press);
    background->RemoveFromParent();
    background->deleteLater();
    // Clears the caller's own pointer, so a second call returns at once.
    background = nullptr;
}

AudioWidget::AudioWidget(Services& services) : Clip(services.assets, QStringLiteral("AudioWidget")), services_(services) {
    // Closed, the language buttons are hidden.
    for (const Language& l : kLanguages)
        if (Clip* b = Child(l.Code())) {
            b->SetVisible(false);
            b->SetAlpha(0);
        }
    if (Clip* button = Child(QStringLiteral("button")))
        button->SetHandler(PointerType::Tap, [this](PointerEvent& e) { showPanel(&e); });
    // Only the id is captured; the sound is looked up at the tap, after Initialize has created it.
    for (const Language& l : kLanguages)
        if (Clip* b = Child(l.Code()))
            b->SetHandler(PointerType::Tap, [this, id = l.id](PointerEvent&) { Speak(names.Of(id)); });
}

void AudioWidget::Initialize() {
    isopen = false;
    names.Create(services_.sound);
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
    for (const Language& l : kLanguages) {
        Clip* b = Child(l.Code());
        if (!b) continue;
        b->SetVisible(true);
        // Reopened 0.1 s into the 0.3 s closing fade, a button would otherwise still be hidden
        // when that fade ended.
        Tweener::KillTweensOf(b);
        Tweener::To(b, Tweener::Property::Alpha, 1, kFadeSeconds);
    }
    StopCatchingPresses(background);
    background = CatchPressesOutside(this, [this](PointerEvent& e) { showPanel(&e); });
}

void AudioWidget::Close() {
    isopen = false;
    for (const Language& l : kLanguages) {
        Clip* b = Child(l.Code());
        if (!b) continue;
        Tweener::KillTweensOf(b);
        // Hidden only once the fade is over; until then a tap is silent, because isopen is already
        // false.
        Tweener::To(b, Tweener::Property::Alpha, 0, kFadeSeconds, [b] { b->SetVisible(false); });
    }
    StopCatchingPresses(background);
}

void AudioWidget::Speak(const Sound& name) const {
    if (isopen) name.Play();
}

void AudioWidget::ChangeAudioToEnglish() { Speak(names.Of(LanguageId::English)); }
void AudioWidget::ChangeAudioToFrench() { Speak(names.Of(LanguageId::French)); }
void AudioWidget::ChangeAudioToArabic() { Speak(names.Of(LanguageId::Arabic)); }
void AudioWidget::ChangeAudioToLebanese() { Speak(names.Of(LanguageId::Lebanese)); }
