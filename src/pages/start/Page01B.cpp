/*
 * Takes both languages from the address, keeps them as page state while the widget changes them
 * through the ChangeTo and ChangeAudioTo overrides, and puts them back into the address when a
 * button leads to another route. Initialize sets the state and the widget before the buttons get
 * their handlers.
 */
#include "Page01B.h"

#include "address/Address.h"
#include "platform/AddressStore.h"
#include "widgets/LanguageAudioWidget.h"

#include <array>

namespace {

struct Button {
    const char* name;
    void (Page01B::*handler)();
};
constexpr std::array<Button, 5> kButtons = {{{"home", &Page01B::HomePressed},
                                             {"calendar", &Page01B::EnterCalendar},
                                             {"planer", &Page01B::EnterPlaner},
                                             {"drawing", &Page01B::EnterDrawing},
                                             {"game", &Page01B::EnterGame}}};

}  // namespace

Page01B::Page01B(Services& services) : LanguageHostPage(services, QStringLiteral("Page01B")) {
    newwidget = Install(QStringLiteral("newwidget"), new LanguageAudioWidget(services, this));
}

void Page01B::Initialize() {
    const QString language = services_.address.Parameter(QStringLiteral("language"));
    const QString audio = services_.address.Parameter(QStringLiteral("audio"));
    selectedlanguage = language;
    selectedaudio = audio;
    if (Clip* title = Child(QStringLiteral("title"))) title->SetMouseEnabled(false);
    newwidget->Initialize(language, audio);
    ShowLanguage(language);
    // The handler pointer is copied into each closure, since the loop variable is gone by the time
    // of a tap.
    for (const Button& b : kButtons) {
        if (Clip* button = Child(QString::fromLatin1(b.name)))
            button->SetHandler(PointerType::Tap, [this, handler = b.handler](PointerEvent&) { (this->*handler)(); });
    }
}

void Page01B::StopMouseInput() { newwidget->CloseIfOpen(); }

// The value is stored before the frame check, so even an unknown language is what Go hands on.
void Page01B::ShowLanguage(const QString& language) {
    selectedlanguage = language;
    const int frame = Language::FrameOf(language);
    if (frame == 0) return;
    for (const char* name : {"title", "question"})
        if (Clip* c = Child(QString::fromLatin1(name))) c->ShowFrame(frame);
}

// The address is read at the tap, not on opening, so the query carried is the current one.
void Page01B::Go(const QString& route) {
    AddressStore& address = services_.address;
    address.Set(route + '?' + CarriedQuery(address.Value(), selectedlanguage, selectedaudio));
}
