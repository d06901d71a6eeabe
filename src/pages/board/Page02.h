#pragma once

#include "app/Page.h"
#include "platform/Sound.h"

#include <QImage>

class Digit;
class LanguageAudioWidget;
class Year;

// The day board: the day's answers as tiles in ten slots (day of the month as tens and units,
// month, year, yesterday, today, tomorrow, event, weather, season), rebuilt from the address each
// time it is shown and copied to the state file. A slot or its tile leads to the question page
// for that answer and speaks its prompt over that page; the small clock leads to the clock page,
// back to the home menu; the camera adds a picture of the board to the gallery; the language
// widget switches the board's languages in place.
class Page02 : public LanguageHostPage {
    Q_OBJECT
public:
    // The design size of the board's picture for the gallery.
    static constexpr int kPhotoWidth = 1024;
    static constexpr int kPhotoHeight = 768;

    explicit Page02(Services& services);
    void Initialize() override;

    // Tap handlers of the slots and their tiles, the clock, back and the camera.
    void EnterNumber();
    void EnterMonth();
    void EnterYear();
    void EnterYesterday();
    void EnterToday();
    void EnterTomorrow();
    void EnterActivity();
    void EnterMeteo();
    void EnterSeason();
    void Clock();
    void BackPressed();
    void TakePhoto();
    // The end of the photo's fade: the picture is taken and the camera listens again.
    void BangBang();

    void StopMouseInput() override;
    void ChangeToEnglish() override;
    void ChangeToFrench() override;
    void ChangeToArabic() override;
    void ChangeToLebanese() override;
    void ChangeAudioToEnglish() override { selectedaudio = Language::CodeOf(LanguageId::English); }
    void ChangeAudioToFrench() override { selectedaudio = Language::CodeOf(LanguageId::French); }
    void ChangeAudioToArabic() override { selectedaudio = Language::CodeOf(LanguageId::Arabic); }
    void ChangeAudioToLebanese() override { selectedaudio = Language::CodeOf(LanguageId::Lebanese); }
    // Writes the state file with the display language chosen in the widget.
    void SaveToFile();

    // The page alone at design size, as the gallery gets it.
    QImage Picture();

    QString selectedlanguage;
    QString selectedaudio;
    QString file;  // the state file's name in app storage

    // The tile standing in each slot, or none.
    Clip* oldseason = nullptr;
    Clip* oldmeteo = nullptr;
    Clip* oldactivity = nullptr;
    Clip* oldtomorrow = nullptr;
    Clip* oldtoday = nullptr;
    Clip* oldyesterday = nullptr;
    Year* oldyear = nullptr;
    Clip* oldmonth = nullptr;
    Digit* digit1 = nullptr;  // tens of the day
    Digit* digit2 = nullptr;  // units of the day

    Sound camerasound;
    // The prompts of the question pages, by narration language.
    Sound ar_date, en_day, fr_day, lb_day;
    Sound ar_month, en_month, fr_month, lb_month;
    Sound ar_year, en_year, fr_year, lb_year;
    Sound ar_yesterday, en_yesterday, fr_yesterday, lb_yesterday;
    Sound ar_day, en_today, fr_today, lb_today;
    Sound ar_tomorrow, en_tomorrow, fr_tomorrow, lb_tomorrow;
    Sound ar_mounasaba, en_activity, fr_activity, lb_activity;
    Sound ar_weather, en_weather, fr_weather, lb_weather;
    Sound ar_season, en_season, fr_season, lb_season;

    LanguageAudioWidget* newwidget = nullptr;

    // The board's tables: where each control leads, and the answer tiles (defined with the code).
    struct Destination;
    struct TileRow;

private:

    void Go(const Destination& destination);
    void MakeTile(const TileRow& row, const QString& value);
    void PlaceTile(Clip* tile, const QString& slot, QPointF offset) const;
    Clip* TileOf(const TileRow& row) const;
    void SwitchLanguage(const QString& language);
    bool SingleDigitDay() const;
    Clip* Slot(const QString& name) const;
};
