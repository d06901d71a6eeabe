#pragma once

#include "app/Page.h"

class LanguageAudioWidget;

// The home menu: buttons to the day board, the planner, the drawing board, the letter game and
// back to the settings page. Each passes the address on with the languages chosen in the
// widget; a language changed there lives only in the page until a button is tapped.
class Page01B : public LanguageHostPage {
    Q_OBJECT
public:
    explicit Page01B(Services& services);
    void Initialize() override;

    void StopMouseInput() override;
    void ChangeToEnglish() override { ShowLanguage(Language::CodeOf(LanguageId::English)); }
    void ChangeToFrench() override { ShowLanguage(Language::CodeOf(LanguageId::French)); }
    void ChangeToArabic() override { ShowLanguage(Language::CodeOf(LanguageId::Arabic)); }
    void ChangeToLebanese() override { ShowLanguage(Language::CodeOf(LanguageId::Lebanese)); }
    void ChangeAudioToEnglish() override { selectedaudio = Language::CodeOf(LanguageId::English); }
    void ChangeAudioToFrench() override { selectedaudio = Language::CodeOf(LanguageId::French); }
    void ChangeAudioToArabic() override { selectedaudio = Language::CodeOf(LanguageId::Arabic); }
    void ChangeAudioToLebanese() override { selectedaudio = Language::CodeOf(LanguageId::Lebanese); }

    void HomePressed() { Go(QStringLiteral("page01")); }
    void EnterCalendar() { Go(QStringLiteral("page02")); }
    void EnterPlaner() { Go(QStringLiteral("planer")); }
    void EnterDrawing() { Go(QStringLiteral("notepad")); }
    void EnterGame() { Go(QStringLiteral("game1page")); }

    QString selectedlanguage;
    QString selectedaudio;
    LanguageAudioWidget* newwidget = nullptr;

private:
    // The display language, and title and question on its frame (a value outside the four
    // leaves them as they are).
    void ShowLanguage(const QString& language);
    void Go(const QString& route);
};
