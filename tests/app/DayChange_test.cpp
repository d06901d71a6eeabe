/*
 * Drives the app past midnight on a controlled clock and checks the dialog that then asks whether
 * to start the day afresh. The fixture adds two test pages to the real routes and by default sets
 * the clock shortly before midnight. The tests open a page through the address, let a minute pass,
 * answer yes or no, and read back the address, the stored files, the traces and the page. Start
 * must come first in a test, since the helpers reach through the Harness it creates. The dialog
 * and its veil belong to the root, above whichever page is shown.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "routes/RouteTable.h"
#include "pages/start/Page01.h"
#include "pages/start/Page01B.h"
#include "platform/AssetLibrary.h"
#include "platform/FilledRect.h"
#include "widgets/LanguageAudioWidget.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// One kMinute later it is 00:00:10 on the 27th, so a single CrossMidnight changes the day and the
// recorded number goes from 26 to 27.
const QDateTime kBeforeMidnight(QDate(2026, 12, 26), QTime(23, 59, 10));
constexpr int kMinute = 60000;
const QString kDay = "animate=false&language=french&season=fall&autocorrect=true&audio=french&month=11";

// A page with a draggable tile that logs what reaches it; its StopMouseInput ends the drag.
class RecordingPage : public LanguageHostPage {
public:
    explicit RecordingPage(Services& s) : LanguageHostPage(s, QStringLiteral("RecordingPage")) {
        AddChild(new FilledRect(QSizeF(1024, 768), Qt::white));
        // The tile covers 200 to 300 both ways: a press at (250, 250) starts a drag, while one at
        // (60, 60) meets only the white background.
        tile = new FilledRect(QSizeF(100, 100), Qt::red);
        tile->SetPosition(200, 200);
        AddChild(tile);
    }
    void Initialize() override {
        tile->SetHandler(PointerType::Press, [this](PointerEvent&) { tile->StartDrag(); });
        // These sit on the page, so they also log events that began on the tile.
        SetHandler(PointerType::Press, [this](PointerEvent&) { log << "press"; });
        SetHandler(PointerType::Move, [this](PointerEvent&) { log << "move"; });
        SetHandler(PointerType::Release, [this](PointerEvent&) { log << "release"; });
    }
    void StopMouseInput() override {
        // Called before the dialog is shown.
        log << (ParentClip()->Child(QStringLiteral("resettime")) ? "stop over the dialog" : "stop");
        tile->StopDrag();
    }
    void ChangeToEnglish() override {}
    void ChangeToFrench() override {}
    void ChangeToArabic() override {}
    void ChangeToLebanese() override {}
    void ChangeAudioToEnglish() override {}
    void ChangeAudioToFrench() override {}
    void ChangeAudioToArabic() override {}
    void ChangeAudioToLebanese() override {}

    FilledRect* tile = nullptr;
    QStringList log;
};

// Like the drawing board, the planner, the clock page and the game: the watch waits there.
class WaitingPage : public Page {
public:
    explicit WaitingPage(Services& s) : Page(s, QStringLiteral("WaitingPage")) {}
    void Initialize() override {}
    bool DefersDayChange() const override { return true; }
};

class DayChange : public ::testing::Test {
protected:
    void Start(QSize screen = {1024, 768}, QDateTime now = kBeforeMidnight) {
        // Assigning alone would build the new Harness while the old one still lives, so the old
        // one has to go first.
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(Harness::Options{screen, now, {}});
        std::vector<Route> routes = RouteTable();
        routes.push_back({"recording", [](Services& s) -> Page* { return new RecordingPage(s); }});
        routes.push_back({"waiting", [](Services& s) -> Page* { return new WaitingPage(s); }});
        // The routes must be in place before the app starts, and they extend the app's own table,
        // so the real addresses keep working.
        h->Root().SetRoutes(routes);
        h->Start();
    }
    AppRoot& Root() { return h->Root(); }
    // The dialog and its veil are the two topmost clips of the root, in this order.
    bool DialogShown() {
        const QList<Clip*> kids = Root().ChildClips();
        const bool onTop = kids.size() >= 2 && kids[kids.size() - 2] == Root().backgroundsprite &&
                           kids.last() == Root().resettime;
        // Each call also checks that the root's flag agrees with what is really on top, so a test
        // asking for the dialog covers both.
        EXPECT_EQ(onTop, Root().isopen);
        return onTop;
    }
    // Runs the minute in which midnight passes.
    void CrossMidnight() { h->Advance(kMinute); }
    QString File(const QString& name) { return h->Storage().ReadText(name).value_or("(missing)"); }
    // Null when another page is shown.
    RecordingPage* Recording() { return dynamic_cast<RecordingPage*>(Root().CurrentPage()); }

    std::unique_ptr<Harness> h;
};

TEST_F(DayChange, OnTheSettingsPageTheDialogComesWithinAMinuteOverAVeilThatFadesToHalf) {
    Start();
    Page* page = Root().CurrentPage();
    // It is now 00:00:09 on the 27th, yet no dialog: the day is looked at once a minute, not at
    // the stroke of midnight.
    h->Advance(kMinute - 1000);
    EXPECT_FALSE(DialogShown());
    h->Advance(1000);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Root().CurrentPage(), page);
    EXPECT_NEAR(Root().backgroundsprite->Alpha(), 0, 0.04);  // the tick fell inside the last step
    h->Advance(250);
    // Half of the final 0.5 after about 250 ms; the tolerance allows for the step in which the
    // tick fell.
    EXPECT_NEAR(Root().backgroundsprite->Alpha(), 0.25, 0.05);
    h->Advance(300);
    EXPECT_DOUBLE_EQ(Root().backgroundsprite->Alpha(), 0.5);
    // Ticks while it is open change nothing.
    h->Advance(3 * kMinute);
    EXPECT_TRUE(DialogShown());
    EXPECT_DOUBLE_EQ(Root().backgroundsprite->Alpha(), 0.5);
}

TEST_F(DayChange, APageWithInputToStopIsStoppedOnceJustBeforeTheDialog) {
    Start();
    h->Address().Set("recording?" + kDay);
    CrossMidnight();
    ASSERT_TRUE(DialogShown());
    h->Advance(2 * kMinute);
    // The exact list proves three things: the stop came, it came before the dialog was a child of
    // the root, and later ticks did not repeat it.
    EXPECT_EQ(Recording()->log, QStringList{"stop"});
}

TEST_F(DayChange, OnTheHomeMenuAnOpenLanguagePanelClosesAsOnCancel) {
    Start();
    h->Address().Set("page01b?" + kDay);
    auto* menu = dynamic_cast<Page01B*>(Root().CurrentPage());
    ASSERT_NE(menu, nullptr);
    h->TapClip("newwidget/french");
    // Arabic is picked but not confirmed, so closing as on cancel has to bring the choice back to
    // French.
    h->TapClip("newwidget/panel/arabic");
    ASSERT_TRUE(menu->newwidget->isopen);
    CrossMidnight();
    ASSERT_TRUE(DialogShown());
    EXPECT_FALSE(menu->newwidget->isopen);
    EXPECT_EQ(menu->newwidget->newlanguage, "french");
    EXPECT_EQ(menu->selectedlanguage, "french");
    // The flag drops at once, but the panel is only required to be hidden after this wait.
    h->Advance(400);
    EXPECT_FALSE(menu->newwidget->Child("panel")->Visible());
}

TEST_F(DayChange, AWaitingPageDefersTheDialogUntilAnotherPageIsShown) {
    Start();
    h->Address().Set("waiting?" + kDay);
    h->Advance(5 * kMinute);
    EXPECT_FALSE(DialogShown());
    // The day is not recorded while waiting.
    EXPECT_EQ(File(AppRoot::kDateFile), "26");
    // Midnight passed over four minutes ago, but the change is still pending, so one tick on a
    // page that does not defer brings the dialog.
    h->Address().Set("page01b?" + kDay);
    h->Advance(kMinute);
    EXPECT_TRUE(DialogShown());
}

TEST_F(DayChange, YesStartsTheDayAfreshOnTheSettingsPageWithItsAnimation) {
    Start();
    h->Address().Set("recording?" + kDay + "&today=4");
    // Puts old answers in the state file, so that the reset by yes can be seen.
    h->Storage().WriteText(AppRoot::kStateFile, kDay + "&today=4");
    CrossMidnight();
    // The leading slash starts the path at the root, where the dialog sits; paths without it start
    // at the current page.
    h->TapClip("/resettime/yes");
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Root().backgroundsprite->ParentClip(), nullptr);
    EXPECT_EQ(Root().resettime->ParentClip(), nullptr);
    EXPECT_EQ(h->AddressText(), "/page01?animate=true");
    EXPECT_EQ(File(AppRoot::kStateFile), "animate=true");
    EXPECT_EQ(File(AppRoot::kDateFile), "27");
    auto* settings = dynamic_cast<Page01*>(Root().CurrentPage());
    ASSERT_NE(settings, nullptr);
    // The header at 0 is the start of the opening animation; once that has run it rests at -172.
    EXPECT_DOUBLE_EQ(settings->Child("header")->Y(), 0);
    h->Advance(4500);
    EXPECT_DOUBLE_EQ(settings->Child("header")->Y(), -172);
    // The new day is recorded: no dialog comes back.
    h->Advance(3 * kMinute);
    EXPECT_FALSE(DialogShown());
}

TEST_F(DayChange, YesResetsTheStateBeforeItRecordsTheDay) {
    Start();
    CrossMidnight();
    // Neither file can be written: the traces show the order of the writes.
    for (const QString& name : {AppRoot::kStateFile, AppRoot::kDateFile}) {
        // A folder under the file's name makes writing that file fail. The file goes first, as
        // mkdir cannot use a name that is taken.
        h->Storage().Remove(name);
        QDir(h->Storage().Folder()).mkdir(name);
    }
    // Drops the traces so far, so that the counts below cover only what follows.
    h->Traces().TakeNew();
    h->TapClip("/resettime/yes");
    // The day is not recorded over answers that could not be reset.
    const QStringList traces = h->Traces().TakeNew();
    // A second trace would mean the date was tried although the state could not be reset.
    ASSERT_EQ(traces.size(), 1);
    EXPECT_TRUE(traces[0].contains(AppRoot::kStateFile)) << traces[0].toStdString();
    EXPECT_FALSE(DialogShown());
    // Only the date file fails: the state is reset first, then the day is tried.
    QDir(h->Storage().Folder()).rmdir(AppRoot::kStateFile);
    h->Address().Set("page01b?" + kDay);
    // Moves from just after midnight on the 27th to the same time on the 28th, so the
    // CrossMidnight below only runs the tick that notices the new day.
    h->Clock().Set(h->Clock().Now().addDays(1));
    CrossMidnight();
    h->TapClip("/resettime/yes");
    const QStringList later = h->Traces().TakeNew();
    ASSERT_EQ(later.size(), 1);
    EXPECT_TRUE(later[0].contains(AppRoot::kDateFile)) << later[0].toStdString();
    EXPECT_EQ(File(AppRoot::kStateFile), "animate=true");
}

TEST_F(DayChange, YesOnTheFreshSettingsAddressWritesTheFilesAndKeepsThePage) {
    Start();
    ASSERT_EQ(h->AddressText(), "/page01?animate=true");
    Page* page = Root().CurrentPage();
    // The address already is the one yes leads to, so nothing navigates; this odd content shows
    // that the file is written all the same.
    h->Storage().WriteText(AppRoot::kStateFile, "x=1");
    CrossMidnight();
    h->TapClip("/resettime/yes");
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Root().CurrentPage(), page);
    EXPECT_EQ(File(AppRoot::kStateFile), "animate=true");
    EXPECT_EQ(File(AppRoot::kDateFile), "27");
}

TEST_F(DayChange, NoKeepsThePageAndItsAnswersAndOnlyRecordsTheDay) {
    Start();
    h->Address().Set("page01b?" + kDay);
    Page* page = Root().CurrentPage();
    h->Storage().WriteText(AppRoot::kStateFile, kDay);
    CrossMidnight();
    h->TapClip("/resettime/no");
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Root().CurrentPage(), page);
    EXPECT_EQ(h->AddressText(), "/page01b?" + kDay);
    EXPECT_EQ(File(AppRoot::kStateFile), kDay);
    EXPECT_EQ(File(AppRoot::kDateFile), "27");
    // The page takes taps again.
    h->TapClip("calendar");
    EXPECT_TRUE(h->AddressText().startsWith("/page02?"));

    h->Advance(10 * kMinute);
    EXPECT_FALSE(DialogShown());
    // At the next midnight it comes again.
    h->Clock().Set(QDateTime(QDate(2026, 12, 27), QTime(23, 59, 50)));
    CrossMidnight();
    EXPECT_TRUE(DialogShown());
    // The veil fades in afresh.
    EXPECT_LT(Root().backgroundsprite->Alpha(), 0.1);
    h->TapClip("/resettime/no");
    EXPECT_EQ(File(AppRoot::kDateFile), "28");
}

TEST_F(DayChange, TheVeilSwallowsEveryPointerEventAndEndsADragInProgress) {
    Start();
    h->Address().Set("recording?" + kDay);
    RecordingPage* page = Recording();
    h->Press(250, 250);
    h->Move(260, 260);
    ASSERT_EQ(page->log, QStringList({"press", "move"}));
    CrossMidnight();
    ASSERT_TRUE(DialogShown());
    // Taken after the stop, so any later change would mean the tile still follows the pointer.
    const QPointF tileAt = page->tile->pos();
    int rootMoves = 0;
    Root().SetHandler(PointerType::Move, [&](PointerEvent&) { ++rootMoves; });
    // The drag's end, and a whole new tap on the veil beside the dialog.
    h->Move(120, 300);
    // The dialog is at most 640 by 440 and centred, so on this screen it lies within x 192 to 832
    // and y 164 to 604. All the points used here fall outside it, on the veil.
    h->Release(120, 300);
    h->Tap(60, 60);
    h->Drag(60, 700, 300, 700);
    EXPECT_EQ(page->log, QStringList({"press", "move", "stop"}));
    EXPECT_EQ(page->tile->pos(), tileAt);
    EXPECT_EQ(rootMoves, 0);  // moves stop at the veil
    EXPECT_TRUE(DialogShown());
    // Once it is answered, the page hears the pointer again.
    h->TapClip("/resettime/no");
    h->Tap(60, 60);
    // Skips the three entries from before the answer; a plain tap adds a press and a release.
    EXPECT_EQ(page->log.mid(3), QStringList({"press", "release"}));
}

TEST_F(DayChange, TheDialogIsCentredUnscaledOnEveryScreenAndAfterAResize) {
    for (const QSize screen : {QSize(1024, 768), QSize(1024, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(screen.width() * 10000 + screen.height());
        Start(screen);
        CrossMidnight();
        ASSERT_TRUE(DialogShown());
        Clip* dialog = Root().resettime;
        // Measured in scene coordinates, so a scale or offset from any parent would show up in the
        // box.
        const QRectF box = dialog->mapRectToScene(dialog->Bounds(dialog));
        EXPECT_DOUBLE_EQ(dialog->Scale(), 1);
        EXPECT_LE(box.width(), 640);
        EXPECT_LE(box.height(), 440);
        EXPECT_DOUBLE_EQ(box.center().x(), screen.width() / 2.0);
        EXPECT_DOUBLE_EQ(box.center().y(), screen.height() / 2.0);
        EXPECT_EQ(Root().backgroundsprite->Bounds().size(), QSizeF(screen));
        // The page around it is scaled.
        EXPECT_DOUBLE_EQ(Root().CurrentPage()->Scale(), screen.height() / 768.0);

        const QSizeF resized(1440, 900);
        // Resized with the dialog open: it must move to the new centre, and the veil must grow,
        // without being shown anew.
        h->ScreenSurface().SetSize(resized);
        const QRectF after = dialog->mapRectToScene(dialog->Bounds(dialog));
        EXPECT_DOUBLE_EQ(after.center().x(), 720);
        EXPECT_DOUBLE_EQ(after.center().y(), 450);
        EXPECT_DOUBLE_EQ(dialog->Scale(), 1);
        EXPECT_EQ(Root().backgroundsprite->Bounds().size(), resized);
    }
}

TEST_F(DayChange, TheSameDayNumberInAnotherMonthIsNoNewDay) {
    // The recorded day is only a day of the month, so going from 5 November to 5 December leaves
    // it at 5 and nothing is asked.
    Start({1024, 768}, QDateTime(QDate(2026, 11, 5), QTime(10, 0)));
    h->Clock().Set(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
    h->Advance(3 * kMinute);
    EXPECT_FALSE(DialogShown());
}

}  // namespace
