#pragma once

#include "platform/Clip.h"

struct Services;
class TextField;

// The dialog in which the child picks the month and the day under which the drawing board saves
// its drawing into the planner, and types the entry's note. Months count 1 to 12 here. Two tabs
// open a month panel and a day panel; Today picks both from the device clock; the chosen day is
// kept within the chosen month's length, and a warning tells when the day has an entry already.
// The dialog writes nothing: the drawing board reads the choice back on its yes.
class SaveToPlanner2 : public Clip {
    Q_OBJECT
public:
    // The note's text until the field is first tapped in an opening; saved as it stands.
    static constexpr const char* kPlaceholder = "Write your text here";
    static constexpr double kOpenArrowOpacity = 0.5;

    explicit SaveToPlanner2(Services& services);

    // Back to the opening state: nothing chosen, both panels closed, the placeholder note.
    void Initialize();
    // -1 while none is chosen.
    int ReturnSelectedDay() const { return selectedday; }
    int ReturnSelectedMonth() const { return selectedmonth; }
    QString ReturnText() const;
    // The months, days and words in the display language (an address value; any other leaves
    // the art's first language), the panels mirrored for right to left. Called once, before the
    // first opening.
    void ShowLanguage(const QString& language);

    void MonthTab();
    void DayTab();
    void SetMonth(int month);
    void SetDay(int day);
    void MonthBlocker();
    void DayBlocker();
    void ClearText();
    void SetToday();
    void CheckIfAvailable();
    void SetDaysPanelVisible();
    void SetDaysInvisible();
    void SetMonthsInvisible();

    int selectedmonth = -1;
    int selectedday = -1;
    TextField* writetext = nullptr;

private:
    Clip* Panel(bool months) const;
    void OpenPanel(bool months);
    void ClosePanel(bool months);
    void SetTabsResponding(bool on);
    // The day cells of days beyond the chosen month's length are not offered.
    void OfferDaysOf(int length);

    Services& services_;
    bool textTapped_ = false;
};
