/*
 * Runs a dialog whose parts are child clips found by name, and holds the chosen month, day and
 * note for its caller to read. The constructor only puts the text field in place; Initialize
 * attaches the handlers and resets the state, so it comes before any use. A tab opens a panel, and
 * a tap on a cell there leads to SetMonth or SetDay, which close the panel, swap the visible label
 * and end in CheckIfAvailable. While a panel is open the tabs do not respond. Child clips are
 * tested for null, so a part absent from the art is skipped.
 */
#include "SaveToPlanner2.h"

#include "PlannerEntry.h"
#include "address/Language.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"
#include "platform/Services.h"
#include "platform/TextField.h"

namespace {

constexpr int kMonths = 12;
constexpr int kDays = 31;

// The same names serve two sets of clips: as direct children of the dialog they are the labels of
// the choice, inside a panel they are the cells to tap.
QString MonthName(int n) { return QStringLiteral("m%1").arg(n); }
QString DayName(int n) { return QStringLiteral("d%1").arg(n); }

}  // namespace

SaveToPlanner2::SaveToPlanner2(Services& services) : Clip(services.assets, QStringLiteral("SaveToPlanner2")), services_(services) {
    const Clip* art = Child(QStringLiteral("writetext"));
    // The field takes the class of the art's own clip of this name, if there is one. Other methods
    // use writetext without a null test, so it must be set here.
    writetext = Install(QStringLiteral("writetext"),
                        new TextField(services.assets, art ? art->ClassName() : QStringLiteral("SaveNoteField")));
}

void SaveToPlanner2::Initialize() {
    // 1. Nothing chosen.
    selectedmonth = -1;
    selectedday = -1;
    if (Clip* warning = Child(QStringLiteral("warning"))) warning->SetVisible(false);

    // 2. The marks and labels let taps through to what lies beneath.
    QList<Clip*> marks;
    for (const char* name : {"arrowmonth", "arrowday", "month", "day"})
        if (Clip* c = Child(QString::fromLatin1(name))) marks << c;
    for (int m = 1; m <= kMonths; ++m)
        if (Clip* c = Child(MonthName(m))) marks << c;
    for (int d = 1; d <= kDays; ++d)
        if (Clip* c = Child(DayName(d))) marks << c;
    for (Clip* c : marks) c->SetMouseEnabled(false);

    // 3. The placeholders shown, the panels closed, the labels hidden.
    for (const char* name : {"month", "day"})
        if (Clip* c = Child(QString::fromLatin1(name))) c->SetVisible(true);
    for (const bool months : {true, false})
        if (Clip* panel = Panel(months)) panel->SetVisible(false);
    for (int m = 1; m <= kMonths; ++m)
        if (Clip* c = Child(MonthName(m))) c->SetVisible(false);
    for (int d = 1; d <= kDays; ++d)
        if (Clip* c = Child(DayName(d))) c->SetVisible(false);

    // 4. All days offered, both arrows at rest.
    SetDaysPanelVisible();
    // A previous opening that ended with a panel open left its arrow faded and the tabs without
    // handlers; this step and the next restore both.
    for (const char* name : {"arrowmonth", "arrowday"})
        if (Clip* c = Child(QString::fromLatin1(name))) c->SetAlpha(1);

    // 5. The controls, each with its one handler.
    SetTabsResponding(true);
    if (Clip* panel = Panel(true)) {
        // The number is captured by value: each cell keeps its own, and the loop variable is gone
        // when a tap arrives.
        for (int m = 1; m <= kMonths; ++m)
            if (Clip* cell = panel->Child(MonthName(m)))
                cell->SetHandler(PointerType::Tap, [this, m](PointerEvent&) { SetMonth(m); });
        // A press on the blocker closes the panel and leaves the selection as it was.
        if (Clip* blocker = panel->Child(QStringLiteral("blocker")))
            blocker->SetHandler(PointerType::Press, [this](PointerEvent&) { MonthBlocker(); });
    }
    if (Clip* panel = Panel(false)) {
        for (int d = 1; d <= kDays; ++d)
            if (Clip* cell = panel->Child(DayName(d)))
                cell->SetHandler(PointerType::Tap, [this, d](PointerEvent&) { SetDay(d); });
        if (Clip* blocker = panel->Child(QStringLiteral("blocker")))
            blocker->SetHandler(PointerType::Press, [this](PointerEvent&) { DayBlocker(); });
    }
    writetext->SetHandler(PointerType::Tap, [this](PointerEvent&) { ClearText(); });
    if (Clip* today = Child(QStringLiteral("today")))
        today->SetHandler(PointerType::Tap, [this](PointerEvent&) { SetToday(); });

    // 6. The placeholder note, emptied by the first tap.
    writetext->Unfocus();
    writetext->SetText(QString::fromLatin1(kPlaceholder));
    textTapped_ = false;
}

QString SaveToPlanner2::ReturnText() const { return writetext->Text(); }

void SaveToPlanner2::ShowLanguage(const QString& language) {
    const Language* row = Language::Find(language);
    if (!row) return;
    // Every clip of the dialog that has the four language frames shows this one.
    QList<Clip*> todo = ChildClips();
    // The list works as a stack, so clips at every depth are reached. The frame count is the only
    // test of whether a clip is translated.
    while (!todo.isEmpty()) {
        Clip* c = todo.takeLast();
        if (c->TotalFrames() == int(kLanguages.size())) c->ShowFrame(row->frame);
        todo += c->ChildClips();
    }
    writetext->SetRightToLeft(row->rightToLeft);
    // Right to left, the months and days run from the right, as the language reads.
    if (!row->rightToLeft) return;
    for (const bool months : {true, false}) {
        Clip* panel = Panel(months);
        const Clip* blocker = panel ? panel->Child(QStringLiteral("blocker")) : nullptr;
        if (!blocker) continue;
        const double left = blocker->X();
        const double right = blocker->X() + blocker->OwnBounds().width();
        // Mirrors the cell between the blocker's edges. With a blocker from 100 to 500, a cell 50
        // wide at 120 moves to 100 + 500 - 120 - 50 = 430, so its gap of 20 on the left becomes 20
        // on the right. Mirroring again would put it back, hence the single call.
        for (Clip* cell : panel->ChildClips())
            if (cell != blocker) cell->SetX(left + right - cell->X() - cell->OwnBounds().width());
    }
}

Clip* SaveToPlanner2::Panel(bool months) const {
    return Child(months ? QStringLiteral("monthspanel") : QStringLiteral("dayspanel"));
}

// Removing the tap handlers, rather than hiding the tabs, keeps a tap from opening the second
// panel while the first is open.
void SaveToPlanner2::SetTabsResponding(bool on) {
    const std::pair<const char*, void (SaveToPlanner2::*)()> tabs[] = {{"monthtab", &SaveToPlanner2::MonthTab},
                                                                      {"daytab", &SaveToPlanner2::DayTab}};
    for (const auto& [name, handler] : tabs) {
        Clip* tab = Child(QString::fromLatin1(name));
        if (!tab) continue;
        if (on) tab->SetHandler(PointerType::Tap, [this, h = handler](PointerEvent&) { (this->*h)(); });
        else tab->ClearHandler(PointerType::Tap);
    }
}

void SaveToPlanner2::OpenPanel(bool months) {
    SetTabsResponding(false);
    if (Clip* panel = Panel(months)) {
        panel->SetVisible(true);
        AddChild(panel);  // over the tabs, the note and the buttons
    }
    if (Clip* arrow = Child(months ? QStringLiteral("arrowmonth") : QStringLiteral("arrowday")))
        arrow->SetAlpha(kOpenArrowOpacity);
}

// May be called for a panel that is closed already, as happens when SetToday goes through SetDay
// and SetMonth without any panel open.
void SaveToPlanner2::ClosePanel(bool months) {
    if (Clip* panel = Panel(months)) panel->SetVisible(false);
    if (Clip* arrow = Child(months ? QStringLiteral("arrowmonth") : QStringLiteral("arrowday"))) arrow->SetAlpha(1);
    SetTabsResponding(true);
}

void SaveToPlanner2::MonthTab() { OpenPanel(true); }
void SaveToPlanner2::DayTab() { OpenPanel(false); }
void SaveToPlanner2::MonthBlocker() { ClosePanel(true); }
void SaveToPlanner2::DayBlocker() { ClosePanel(false); }

void SaveToPlanner2::SetDay(int day) {
    ClosePanel(false);
    selectedday = day;
    // All labels go off before the chosen one goes on; in the other order the new label would be
    // hidden too.
    SetDaysInvisible();
    if (Clip* label = Child(DayName(day))) label->SetVisible(true);
    CheckIfAvailable();
}

void SaveToPlanner2::SetMonth(int month) {
    SetDaysPanelVisible();
    // The year comes from the device clock, so February offers 29 days only when the clock's year
    // is a leap year.
    const int length = DaysInMonth(month, services_.clock.FullYear());
    ClosePanel(true);
    selectedmonth = month;
    SetMonthsInvisible();
    if (Clip* label = Child(MonthName(month))) label->SetVisible(true);
    OfferDaysOf(length);
    // With 31 chosen, a change to April (30 days) hides label d31, sets the day to 30 and shows
    // d30. While no day is chosen, -1 fails this test and none is filled in.
    if (selectedday > length) {
        if (Clip* old = Child(DayName(selectedday))) old->SetVisible(false);
        selectedday = length;
        if (Clip* label = Child(DayName(length))) label->SetVisible(true);
    }
    CheckIfAvailable();
}

void SaveToPlanner2::SetToday() {
    const int day = services_.clock.Day();
    // The clock's month runs one behind the dialog's: its 2 becomes 3, March.
    const int month = services_.clock.Month() + 1;
    // The day goes first, so SetMonth measures today's day, not an earlier choice, against the
    // month's length. Its closing check then settles the warning for the final pair.
    SetDay(day);
    SetMonth(month);
    // Whichever panel was open, both end closed.
    ClosePanel(true);
    ClosePanel(false);
}

void SaveToPlanner2::CheckIfAvailable() {
    // With only half a date there is nothing to look up, and the warning stays as it was.
    if (selectedday == -1 || selectedmonth == -1) return;
    const std::optional<PlannerDay> day = PlannerDay::Of(selectedmonth, selectedday);
    // Set both ways, so going from a filled day to a free one hides the warning again.
    if (Clip* warning = Child(QStringLiteral("warning")))
        warning->SetVisible(day && PlannerEntry::Exists(services_.storage, *day));
}

void SaveToPlanner2::ClearText() {
    // Only the first tap after Initialize empties the field; later taps keep what was typed.
    if (textTapped_) return;
    textTapped_ = true;
    writetext->SetText(QString());
}

void SaveToPlanner2::SetDaysPanelVisible() { OfferDaysOf(kDays); }

void SaveToPlanner2::OfferDaysOf(int length) {
    Clip* panel = Panel(false);
    if (!panel) return;
    // Cells are shown as well as hidden: after a February of 28 days, March brings 29 to 31 back.
    for (int d = 1; d <= kDays; ++d)
        if (Clip* cell = panel->Child(DayName(d))) cell->SetVisible(d <= length);
}

void SaveToPlanner2::SetDaysInvisible() {
    for (int d = 1; d <= kDays; ++d)
        if (Clip* c = Child(DayName(d))) c->SetVisible(false);
    // The placeholder goes with the labels, so nothing shows for the day until the caller turns
    // one label on.
    if (Clip* c = Child(QStringLiteral("day"))) c->SetVisible(false);
}

void SaveToPlanner2::SetMonthsInvisible() {
    for (int m = 1; m <= kMonths; ++m)
        if (Clip* c = Child(MonthName(m))) c->SetVisible(false);
    if (Clip* c = Child(QStringLiteral("month"))) c->SetVisible(false);
}
