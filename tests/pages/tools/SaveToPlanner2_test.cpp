/*
 * Drives the save-to-planner dialog by taps on the drawing page and checks the chosen month and
 * day, the two panels, the warning, the note and the display language. The harness clock is set
 * before the dialog opens, because February's length follows the device year and the today button
 * takes the device date. Tests change the selection through Choose and Tap, and ExpectConsistent
 * then compares what is shown with what the dialog reports. A month or day of -1 stands for
 * nothing chosen.
 */
#include "DrawingBoardFixture.h"
#include "pages/tools/PlannerEntry.h"
#include "platform/TextField.h"

namespace {

class PlannerDialog : public DrawingToPlanner {
protected:
    // Sets the clock before the tap on planer, so the dialog opens on the given date. A failed
    // ASSERT here leaves this helper only; the calling test runs on.
    void OpenOn(QDate today) {
        Open();
        h->Clock().Set(QDateTime(today, QTime(10, 0)));
        Tap("planer");
        ASSERT_EQ(Dialog()->ParentClip(), page);
    }
    Clip* D(const QString& path) const { return C("savetoplaner/" + path); }
    // The dialog's own labels that are shown, by name.
    QStringList ShownLabels() const {
        // Names without a clip are passed over by the null check, so both prefixes can run to 31.
        // The result lists months before days, the order ExpectConsistent builds its expectation
        // in.
        QStringList out;
        for (const char* prefix : {"m", "d"})
            for (int n = 1; n <= 31; ++n)
                if (const Clip* c = Dialog()->Child(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n)); c && c->Visible())
                    out << c->Name();
        return out;
    }
    // The day cells the day panel offers.
    int OfferedDays() const {
        int n = 0;
        const Clip* panel = Dialog()->Child("dayspanel");
        // isVisibleTo asks about the cell relative to the panel, so the count is right while the
        // panel itself is hidden. Each visible cell adds 1.
        for (int d = 1; d <= 31; ++d) n += panel->Child(QStringLiteral("d%1").arg(d))->isVisibleTo(panel);
        return n;
    }
    // Presses the open panel's blocker beside its cells.
    void PressBlocker() {
        // The point is in the dialog's coordinates and is mapped to the page before the press.
        const QPointF at = Dialog()->mapToItem(page, QPointF(12, 520));
        h->Press(at.x(), at.y());
        h->Release(at.x(), at.y());
    }
    // The invariants that hold between any two handled events.
    void ExpectConsistent() const {
        // The plain month and day labels stand in for a missing choice, so each shows exactly
        // while its part is -1.
        EXPECT_EQ(Dialog()->Child("month")->Visible(), Dialog()->ReturnSelectedMonth() == -1);
        EXPECT_EQ(Dialog()->Child("day")->Visible(), Dialog()->ReturnSelectedDay() == -1);
        QStringList expected;
        if (Dialog()->ReturnSelectedMonth() > 0) expected << QStringLiteral("m%1").arg(Dialog()->ReturnSelectedMonth());
        if (Dialog()->ReturnSelectedDay() > 0) expected << QStringLiteral("d%1").arg(Dialog()->ReturnSelectedDay());
        // Comparing whole lists also catches a label left over from an earlier choice: after d31
        // and m4 it must be m4 and d30, with no d31.
        EXPECT_EQ(ShownLabels(), expected);
        // At most one panel is open at a time.
        EXPECT_FALSE(Dialog()->Child("monthspanel")->Visible() && Dialog()->Child("dayspanel")->Visible());
    }
};

TEST_F(PlannerDialog, OpensWithNothingChosenAndAllDaysOffered) {
    OpenOn(QDate(2026, 2, 10));
    EXPECT_EQ(Dialog()->ReturnSelectedMonth(), -1);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), -1);
    EXPECT_EQ(Dialog()->ReturnText(), "Write your text here");
    EXPECT_FALSE(D("warning")->Visible());
    EXPECT_FALSE(D("monthspanel")->Visible());
    EXPECT_FALSE(D("dayspanel")->Visible());
    EXPECT_DOUBLE_EQ(D("arrowmonth")->Alpha(), 1);
    EXPECT_DOUBLE_EQ(D("arrowday")->Alpha(), 1);
    EXPECT_EQ(OfferedDays(), 31);
    for (const char* mark : {"arrowmonth", "arrowday", "month", "day", "m1", "d31"})
        EXPECT_FALSE(D(mark)->MouseEnabled()) << mark;
    ExpectConsistent();
}

// month and day are the expected selection after all steps, with -1 for none; offered is the
// number of day cells then shown.
struct MonthDayCase {
    const char* name;
    int year;
    const char* steps;  // "dN" taps day N, "mN" month N
    int month, day, offered;
};
// Uses WithParamInterface rather than TestWithParam because PlannerDialog already brings in the
// ::testing::Test base, and a second one would be ambiguous.
class PlannerDialogChoices : public PlannerDialog, public ::testing::WithParamInterface<MonthDayCase> {};
TEST_P(PlannerDialogChoices, TheDayStaysWithinTheMonthByTheDeviceYear) {
    const MonthDayCase& c = GetParam();
    OpenOn(QDate(c.year, 6, 15));
    for (const QString& step : QString::fromLatin1(c.steps).split(' ', Qt::SkipEmptyParts)) {
        // "d31" becomes Choose(-1, 31) and "m4" becomes Choose(4, -1); the -1 leaves the other
        // part as it is.
        const int n = step.mid(1).toInt();
        if (step.startsWith('d')) Choose(-1, n);
        else Choose(n, -1);
        ExpectConsistent();
    }
    EXPECT_EQ(Dialog()->ReturnSelectedMonth(), c.month);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), c.day);
    EXPECT_EQ(OfferedDays(), c.offered);
}
// A day too long for the new month is cut to its last day, and the cut is permanent: d31 m4 gives
// 30, and m5 then offers 31 cells but keeps 30. A day that fits, such as 12, is untouched, and
// without a month all 31 days are offered.
INSTANTIATE_TEST_SUITE_P(Drawing, PlannerDialogChoices,
                         ::testing::Values(MonthDayCase{"ThirtyFirstThenApril", 2026, "d31 m4", 4, 30, 30},
                                           MonthDayCase{"ThenMayKeepsThirty", 2026, "d31 m4 m5", 5, 30, 31},
                                           MonthDayCase{"FebruaryOfALeapYear", 2016, "d30 m2", 2, 29, 29},
                                           MonthDayCase{"FebruaryOfACommonYear", 2017, "d31 m2", 2, 28, 28},
                                           MonthDayCase{"FebruaryOfACentury", 2100, "d29 m2", 2, 28, 28},
                                           MonthDayCase{"FebruaryOf2000", 2000, "d31 m2", 2, 29, 29},
                                           MonthDayCase{"FebruaryFirst", 2017, "m2", 2, -1, 28},
                                           MonthDayCase{"ThenJanuaryOffersAll", 2017, "m2 m1", 1, -1, 31},
                                           MonthDayCase{"AShortDayStays", 2017, "d12 m2 m4", 4, 12, 30},
                                           MonthDayCase{"OnlyADay", 2026, "d5 d9", -1, 9, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlannerDialog, TodayChoosesTheDeviceDayAndMonthAndClosesEitherPanel) {
    for (const bool panelOpen : {false, true}) {
        // A leap day, so the 29 has to survive the choice of February and 29 cells must remain.
        OpenOn(QDate(2016, 2, 29));
        if (panelOpen) {
            // Today lies under the open panel: the panel's blocker closes it first.
            Tap("savetoplaner/daytab");
            PressBlocker();
        }
        Tap("savetoplaner/today");
        EXPECT_EQ(Dialog()->ReturnSelectedDay(), 29);
        EXPECT_EQ(Dialog()->ReturnSelectedMonth(), 2);
        EXPECT_FALSE(D("monthspanel")->Visible());
        EXPECT_FALSE(D("dayspanel")->Visible());
        EXPECT_DOUBLE_EQ(D("arrowmonth")->Alpha(), 1);
        EXPECT_DOUBLE_EQ(D("arrowday")->Alpha(), 1);
        EXPECT_EQ(OfferedDays(), 29);
        ExpectConsistent();
    }
    // Called while a panel is open, both end closed all the same.
    Tap("savetoplaner/monthtab");
    // Called directly, since a tap would land on the open panel.
    Dialog()->SetToday();
    EXPECT_FALSE(D("monthspanel")->Visible());
    EXPECT_DOUBLE_EQ(D("arrowmonth")->Alpha(), 1);
    // Shows that the tabs respond again after SetToday has closed the panel.
    Tap("savetoplaner/daytab");
    EXPECT_TRUE(D("dayspanel")->Visible());
}

TEST_F(PlannerDialog, AnOpenPanelTakesTheTabsAndItsBlockerClosesItWithoutAChoice) {
    OpenOn(QDate(2026, 6, 15));
    Choose(-1, 12);
    Tap("savetoplaner/daytab");
    EXPECT_TRUE(D("dayspanel")->Visible());
    EXPECT_DOUBLE_EQ(D("arrowday")->Alpha(), 0.5);
    EXPECT_DOUBLE_EQ(D("arrowmonth")->Alpha(), 1);
    // Neither tap may switch panels or close the open one; the day panel has to stay as it is.
    Tap("savetoplaner/monthtab");
    Tap("savetoplaner/daytab");
    EXPECT_FALSE(D("monthspanel")->Visible());
    EXPECT_TRUE(D("dayspanel")->Visible());
    // While a panel is open the tab has no tap handler at all; closing the panel must put it back,
    // as checked below.
    EXPECT_FALSE(D("monthtab")->HasHandler(PointerType::Tap));
    PressBlocker();
    EXPECT_FALSE(D("dayspanel")->Visible());
    EXPECT_DOUBLE_EQ(D("arrowday")->Alpha(), 1);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), 12);
    EXPECT_TRUE(D("monthtab")->HasHandler(PointerType::Tap));
    ExpectConsistent();
}

TEST_F(PlannerDialog, TheWarningTellsWhetherTheChosenDayHasAnEntry) {
    // Does not go through OpenOn because the stored file has to be in place before the dialog
    // opens.
    Open();
    h->Clock().Set(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // The bytes are no real image; the presence of the file is enough for the warning.
    ASSERT_TRUE(h->Storage().Write(PlannerEntry::PictureFile(*PlannerDay::Of(4, 30)), "png"));
    Tap("planer");
    Choose(-1, 31);
    EXPECT_FALSE(D("warning")->Visible());  // no month yet
    Choose(4, -1);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), 30);
    EXPECT_TRUE(D("warning")->Visible());  // the shortened day's entry
    Choose(-1, 29);
    EXPECT_FALSE(D("warning")->Visible());
    Choose(-1, 30);
    EXPECT_TRUE(D("warning")->Visible());
    // The day stays 30, but 30 May has no entry, so a change of month alone must refresh the
    // warning.
    Choose(5, -1);
    EXPECT_FALSE(D("warning")->Visible());
    // A refused save leaves it as it stands; the next opening hides it.
    Choose(4, -1);
    Tap("savetoplaner/no");
    Tap("planer");
    EXPECT_FALSE(D("warning")->Visible());
    // April had cut the offer to 30; reopening drops the month and with it the limit.
    EXPECT_EQ(OfferedDays(), 31);
}

TEST_F(PlannerDialog, TheNoteIsThePlaceholderUntilTappedThenWhatIsTyped) {
    OpenOn(QDate(2026, 6, 15));
    EXPECT_EQ(Dialog()->ReturnText(), "Write your text here");
    // The first tap empties the placeholder.
    Tap("savetoplaner/writetext");
    EXPECT_EQ(Dialog()->ReturnText(), "");
    ASSERT_TRUE(Dialog()->writetext->Type("Grandma"));
    // A second tap must keep what was typed, so clearing happens once per opening.
    Tap("savetoplaner/writetext");
    EXPECT_EQ(Dialog()->ReturnText(), "Grandma");
    // Each opening starts again from the placeholder.
    Tap("savetoplaner/no");
    Tap("planer");
    EXPECT_EQ(Dialog()->ReturnText(), "Write your text here");
    Tap("savetoplaner/writetext");
    EXPECT_EQ(Dialog()->ReturnText(), "");
    // The typed note is the entry's note; an emptied one is zero bytes.
    Choose(8, 2);
    Tap("savetoplaner/yes");
    // The expected optional holds an empty array, so a note file that was never written would fail
    // here.
    EXPECT_EQ(h->Storage().Read(PlannerEntry::NoteFile(*PlannerDay::Of(8, 2))), std::optional<QByteArray>(QByteArray()));
}

TEST_F(PlannerDialog, MonthsAndDaysAreShownInTheDisplayLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        // Each language starts with no files from the round before.
        folder.remove();
        Harness::Options o;
        o.storage = folder.path();
        // Cleared before the harness goes, as it refers to a page of that harness.
        page = nullptr;
        h.reset();
        h = std::make_unique<Harness>(o);
        h->Start();
        // The language is taken from the page address, so each round opens the page anew.
        h->Address().Set("notepad?language=" + language.Code());
        page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        // A sample from each group: chosen labels, panel cells, button, warning and the month
        // placeholder. Each has to stand on the frame of the current language.
        for (const char* clip : {"m1", "d7", "monthspanel/m12", "dayspanel/d31", "today", "warning", "month"})
            EXPECT_EQ(Dialog()->Find(clip)->CurrentFrame(), language.frame) << clip;
        EXPECT_EQ(Dialog()->writetext->RightToLeft(), language.rightToLeft);
    }
}

}  // namespace
