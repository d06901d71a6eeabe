#pragma once

#include "platform/Clip.h"
#include "platform/Services.h"
#include "SpokenLanguageNames.h"

class FilledRect;

// A round button that opens four language buttons, each of which speaks its language's name.
// The host adds it as a direct child and calls Initialize once; it calls nothing back.
class AudioWidget : public Clip {
    Q_OBJECT
public:
    explicit AudioWidget(Services& services);

    void Initialize();
    // Opens when closed, closes when open; the event that called it goes no further.
    void showPanel(PointerEvent* event = nullptr);
    void CloseIfOpen();
    // The language buttons: while open, each speaks its language's name.
    void ChangeAudioToEnglish();
    void ChangeAudioToFrench();
    void ChangeAudioToArabic();
    void ChangeAudioToLebanese();

    bool isopen = false;
    SpokenLanguageNames names;
    // While open: the transparent press catcher under the widget.
    FilledRect* background = nullptr;

private:
    void Open();
    void Close();
    void Speak(const Sound& name) const;

    Services& services_;
};

// While a widget is open, a transparent 1024 by 768 rectangle at the origin of its parent,
// under the widget, takes every press outside it.
FilledRect* CatchPressesOutside(Clip* widget, Clip::Handler onPress);
// Takes the catcher off its parent; it is deleted once the event that may be on it has passed.
void StopCatchingPresses(FilledRect*& background);
