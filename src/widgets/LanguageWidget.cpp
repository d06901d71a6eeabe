/*
 * Slides a panel in and out on taps of a button and closes it on a press outside. Both ways lead
 * through showPanel, which toggles on isopen; Open fades the button out and sets up the press
 * catcher, and Close reverses both. Each tween replaces the one before it, so a change of mind in
 * mid-slide turns the movement round.
 */
#include "LanguageWidget.h"

#include "AudioWidget.h"
#include "platform/FilledRect.h"
#include "platform/Tweener.h"

namespace {

constexpr double kSlideSeconds = 0.5;

}  // namespace

LanguageWidget::LanguageWidget(Services& services) : Clip(services.assets, QStringLiteral("LanguageWidget")) {
    if (Clip* show = Child(QStringLiteral("showbutton")))
        show->SetHandler(PointerType::Tap, [this](PointerEvent& e) { showPanel(&e); });
}

void LanguageWidget::Initialize() { isopen = false; }

void LanguageWidget::showPanel(PointerEvent* event) {
    if (event) event->StopPropagation();
    if (isopen) Close();
    else Open();
}

void LanguageWidget::CloseIfOpen() {
    if (isopen) Close();
}

void LanguageWidget::Open() {
    isopen = true;
    if (Clip* show = Child(QStringLiteral("showbutton"))) {
        Tweener::KillTweensOf(show);
        Tweener::To(show, Tweener::Property::Alpha, 0, kSlideSeconds, [show] { show->SetVisible(false); });
    }
    if (Clip* internal = Child(QStringLiteral("internal"))) {
        Tweener::KillTweensOf(internal);
        Tweener::To(internal, Tweener::Property::Y, 0, kSlideSeconds);
    }
    // Lets go of an earlier catcher before the pointer to it is overwritten.
    StopCatchingPresses(background);
    background = CatchPressesOutside(this, [this](PointerEvent& e) { showPanel(&e); });
}

void LanguageWidget::Close() {
    isopen = false;
    if (Clip* internal = Child(QStringLiteral("internal"))) {
        Tweener::KillTweensOf(internal);
        Tweener::To(internal, Tweener::Property::Y, kClosedY, kSlideSeconds);
    }
    if (Clip* show = Child(QStringLiteral("showbutton"))) {
        // Shown before the fade, because Open hides the button once it is transparent.
        show->SetVisible(true);
        Tweener::KillTweensOf(show);
        Tweener::To(show, Tweener::Property::Alpha, 1, kSlideSeconds);
    }
    StopCatchingPresses(background);
}
