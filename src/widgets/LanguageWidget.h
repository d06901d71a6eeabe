#pragma once

#include "platform/Clip.h"
#include "platform/Services.h"

class FilledRect;

// A round button that slides a panel down into view; the panel's content is not wired here.
// The host adds it as a direct child and calls Initialize once; it calls nothing back.
class LanguageWidget : public Clip {
    Q_OBJECT
public:
    static constexpr double kClosedY = -234;

    explicit LanguageWidget(Services& services);

    void Initialize();
    // Opens when closed, closes when open; the event that called it goes no further.
    void showPanel(PointerEvent* event = nullptr);
    void CloseIfOpen();

    bool isopen = false;
    // While open: the transparent press catcher under the widget.
    FilledRect* background = nullptr;

private:
    void Open();
    void Close();
};
