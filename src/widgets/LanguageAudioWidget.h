#pragma once

#include "app/Page.h"
#include "platform/Clip.h"
#include "platform/Services.h"
#include "SpokenLanguageNames.h"

#include <QPointer>
#include <functional>

// The language and narration widget of the home menu, the day board and the question pages:
// two labels show the host page's display and narration languages; a tap on either opens a
// panel in which the child picks new ones, hearing each name, and confirms with OK (the host's
// display-language and then narration-language operation are called) or drops them with Cancel.
// It is a direct child of its host page (instance name "newwidget"), which installs it in its
// constructor: Install(QStringLiteral("newwidget"), new LanguageAudioWidget(services)).
class LanguageAudioWidget : public Clip {
    Q_OBJECT
public:
    // Without a host, OK only closes the panel.
    explicit LanguageAudioWidget(Services& services, LanguageHostPage* host = nullptr);

    // Shows the languages without changing any field; a value outside the four leaves its group.
    void Configure(const QString& language, const QString& audio);
    // Called once by the host's Initialize with the address's language and audio as read.
    void Initialize(const QString& language, const QString& audio);
    // The panel's narration-language buttons (only while open).
    void ChangeAudioToEnglish();
    void ChangeAudioToFrench();
    void ChangeAudioToArabic();
    void ChangeAudioToLebanese();
    // The panel's display-language buttons (only while open); each also picks the same narration.
    void ChangeToEnglish();
    void ChangeToFrench();
    void ChangeToArabic();
    void ChangeToLebanese();
    void ClosePanelOk();
    void ClosePanelCancel();
    void showPanel();
    // Called by the host's StopMouseInput: Cancel without a tap.
    void CloseIfOpen();

    bool isopen = false;
    QString oldlanguage, oldsound, newlanguage, newsound;
    SpokenLanguageNames names;

private:
    Clip* Panel() const;
    void Wire();
    void OnTap(Clip* clip, std::function<void()> action);
    // Shows a language in the display group (labels and a0..a3) or the narration group
    // (small labels and a4..a7); a value outside the four changes nothing.
    void ShowInGroup(bool display, const QString& language);
    void PickAudio(LanguageId id);
    // Also picks the same narration language.
    void PickDisplay(LanguageId id);
    void FadeOut();

    QPointer<LanguageHostPage> host_;
    Services& services_;
};
