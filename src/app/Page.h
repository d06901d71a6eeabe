#pragma once

#include "address/Language.h"
#include "platform/Clip.h"
#include "platform/Services.h"

// A page the router shows. The constructor only builds the page's clips; Initialize, called once
// by the router after the page is on screen, reads the address, the clock and files and wires
// the controls. No page sets the address inside Initialize.
class Page : public Clip {
    Q_OBJECT
public:
    Page(Services& services, const QString& className);
    virtual void Initialize() = 0;
    // Pages on which the day-change watch waits until another page is shown.
    virtual bool DefersDayChange() const { return false; }

protected:
    Services& services_;
};

// A page that hosts the language and narration widget: the day-change watch stops its input
// before the reset dialog, and the widget calls its eight language operations on OK.
class LanguageHostPage : public Page {
    Q_OBJECT
public:
    using Page::Page;
    virtual void StopMouseInput() = 0;
    virtual void ChangeToEnglish() = 0;
    virtual void ChangeToFrench() = 0;
    virtual void ChangeToArabic() = 0;
    virtual void ChangeToLebanese() = 0;
    virtual void ChangeAudioToEnglish() = 0;
    virtual void ChangeAudioToFrench() = 0;
    virtual void ChangeAudioToArabic() = 0;
    virtual void ChangeAudioToLebanese() = 0;

    // The display-language or narration-language operation of a language.
    void ChangeDisplayTo(LanguageId id);
    void ChangeAudioTo(LanguageId id);
};
