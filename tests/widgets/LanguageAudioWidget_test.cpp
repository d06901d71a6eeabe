/*
 * Drives the language widget through taps on a host page that is added to the app's routes for
 * these tests. The widget keeps two pairs: the committed languages (oldlanguage, oldsound) and the
 * current picks (newlanguage, newsound). A pick changes labels, marks and the new pair and plays a
 * name; OK commits the picks and calls the host, display language first and narration second,
 * while Cancel and CloseIfOpen return to the committed pair. The fixture reads the result from
 * clip visibility, the sound log and the host's list of calls.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "routes/RouteTable.h"
#include "platform/AddressStore.h"
#include "widgets/LanguageAudioWidget.h"

#include <gtest/gtest.h>

namespace {

// This order is also that of the marks: a0 to a3 stand for the display language and a4 to a7 for
// the narration. Shown lists its names in it too.
const QStringList kLanguages = {"english", "french", "lebanese", "arabic"};

// A host page that records the calls the widget makes on it and the taps that reach it.
class RecordingHost : public LanguageHostPage {
public:
    // The widget gets the page as its host here; this pointer is how OK finds the methods recorded
    // below.
    explicit RecordingHost(Services& s) : LanguageHostPage(s, QStringLiteral("RecordingHost")) {
        widget = Install(QStringLiteral("newwidget"), new LanguageAudioWidget(s, this));
        widget->SetPosition(754, 8);
    }
    void Initialize() override {
        // A parameter the address lacks arrives as an empty text, which the widget treats like an
        // unknown language.
        widget->Initialize(services_.address.Parameter(QStringLiteral("language")),
                           services_.address.Parameter(QStringLiteral("audio")));
        // Logs a tap that travels up from a child to the page, so a tap the widget lets through
        // shows in the same list as its calls.
        SetHandler(PointerType::Tap, [this](PointerEvent&) { calls << "page tap"; });
    }
    void StopMouseInput() override { widget->CloseIfOpen(); }
    void ChangeToEnglish() override { calls << "ChangeToEnglish"; }
    void ChangeToFrench() override { calls << "ChangeToFrench"; }
    void ChangeToArabic() override { calls << "ChangeToArabic"; }
    void ChangeToLebanese() override { calls << "ChangeToLebanese"; }
    void ChangeAudioToEnglish() override { calls << "ChangeAudioToEnglish"; }
    void ChangeAudioToFrench() override { calls << "ChangeAudioToFrench"; }
    void ChangeAudioToArabic() override { calls << "ChangeAudioToArabic"; }
    void ChangeAudioToLebanese() override { calls << "ChangeAudioToLebanese"; }

    LanguageAudioWidget* widget = nullptr;
    QStringList calls;
};

class LanguageWidgetOnAHost : public ::testing::Test {
protected:
    // The host route joins the app's own routes before the start, so the address can name it. One
    // frame then passes and the sound log is emptied, so that a test sees just the sounds it
    // causes.
    void Open(const QString& address) {
        std::vector<Route> routes = RouteTable();
        routes.push_back({QStringLiteral("host"), [](Services& s) -> Page* { return new RecordingHost(s); }});
        h.Root().SetRoutes(routes);
        h.Start();
        h.Address().Set(address);
        host = dynamic_cast<RecordingHost*>(h.Root().CurrentPage());
        ASSERT_NE(host, nullptr);
        w = host->widget;
        h.Advance(16);
        h.Sounds().Clear();
    }
    Clip* Panel() const { return w->Child(QStringLiteral("panel")); }
    // The languages the two groups show: the visible labels, and the visible marks.
    QString Shown(bool display) const {
        // A display label is named after its language, a narration label has "_small" added, as in
        // "french" and "french_small".
        QStringList out;
        for (const QString& l : kLanguages)
            if (w->Child(display ? l : l + "_small")->Visible()) out << l;
        return out.join(',');
    }
    // Marks of the closed panel count as shown when they would be on opening.
    QString Marks() const {
        QStringList out;
        for (int i = 0; i < 8; ++i)
            if (Panel()->Child(QStringLiteral("a%1").arg(i))->isVisibleTo(Panel())) out << QStringLiteral("a%1").arg(i);
        return out.join(',');
    }
    // Taps the first visible label, since a hidden one is no target. When the address named an
    // unknown language all four are visible and english is taken.
    void TapLabel() {
        for (const QString& l : kLanguages)
            if (Clip* c = w->Child(l); c->Visible()) {
                h.TapClip("newwidget/" + l);
                return;
            }
        h.TapClip("newwidget/english");
    }
    void TapPanel(const QString& name) { h.TapClip("newwidget/panel/" + name); }

    Harness h;
    RecordingHost* host = nullptr;
    LanguageAudioWidget* w = nullptr;
};

// French is the second language, so its display mark is a1; arabic is the fourth, so its narration
// mark is a4 + 3 = a7.
TEST_F(LanguageWidgetOnAHost, StartsClosedWithThePanelHiddenAndShowsTheAddressLanguages) {
    Open("host?language=french&audio=arabic");
    EXPECT_FALSE(w->isopen);
    EXPECT_FALSE(Panel()->Visible());
    EXPECT_EQ(Shown(true), "french");
    EXPECT_EQ(Shown(false), "arabic");
    EXPECT_EQ(Marks(), "a1,a7");
    EXPECT_EQ(w->oldlanguage, "french");
    EXPECT_EQ(w->newsound, "arabic");
    // Closed, it fits a page corner.
    EXPECT_LE(w->Bounds().width(), 240);
    EXPECT_LE(w->Bounds().height(), 80);
}

TEST_F(LanguageWidgetOnAHost, ALanguageOutsideTheFourLeavesItsGroupAsTheArtDrewIt) {
    // The address has no audio parameter, so this covers both an unknown and a missing language.
    // The unknown text is kept as it came, yet OK makes no call for it.
    Open("host?language=klingon");
    EXPECT_EQ(Shown(true), kLanguages.join(','));
    EXPECT_EQ(Shown(false), kLanguages.join(','));
    TapLabel();
    TapPanel("ok");
    // Nothing of either group was picked: the host is not called.
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_EQ(w->oldlanguage, "klingon");
    EXPECT_EQ(w->oldsound, "");
}

// OK calls the host even when nothing changed, so a host has to cope with being asked for the
// language it already shows.
TEST_F(LanguageWidgetOnAHost, OkWithoutAPickCallsTheHostWithItsLanguagesSilently) {
    Open("host?language=lebanese&audio=english");
    TapLabel();
    EXPECT_TRUE(w->isopen);
    TapPanel("ok");
    EXPECT_EQ(host->calls, QStringList({"ChangeToLebanese", "ChangeAudioToEnglish"}));
    EXPECT_TRUE(h.Sounds().Played().isEmpty());
    EXPECT_FALSE(w->isopen);
}

TEST_F(LanguageWidgetOnAHost, ADisplayPickThenANarrationPickReachTheHostInThatOrder) {
    Open("host?language=french&audio=french");
    TapLabel();
    TapPanel("arabic");
    EXPECT_EQ(w->newsound, "arabic");  // a display pick picks the same narration
    TapPanel("english_sound");
    // One name per tap: the display pick sets two languages but sounds once.
    EXPECT_EQ(h.Sounds().Played(), QStringList({"AR_ARABI", "EN_Language"}));
    EXPECT_EQ(Shown(true), "arabic");
    EXPECT_EQ(Shown(false), "english");
    // Picks stay inside the widget until OK; the host learns of them only then.
    EXPECT_TRUE(host->calls.isEmpty());
    TapPanel("ok");
    EXPECT_EQ(host->calls, QStringList({"ChangeToArabic", "ChangeAudioToEnglish"}));
    EXPECT_EQ(w->oldlanguage, "arabic");
    EXPECT_EQ(w->oldsound, "english");
}

// A display pick sets both groups whatever was picked before, so someone who wants two different
// languages has to pick the narration last.
TEST_F(LanguageWidgetOnAHost, ANarrationPickIsOverriddenByALaterDisplayPick) {
    Open("host?language=french&audio=french");
    TapLabel();
    TapPanel("english_sound");
    TapPanel("lebanese");
    EXPECT_EQ(h.Sounds().Played(), QStringList({"EN_Language", "LB_Language"}));
    EXPECT_EQ(w->newlanguage, "lebanese");
    EXPECT_EQ(w->newsound, "lebanese");
    EXPECT_EQ(Marks(), "a2,a6");
}

TEST_F(LanguageWidgetOnAHost, EachPickShowsItsOwnMark) {
    struct Case {
        const char* button;
        const char* marks;
        const char* sound;
    };
    // Each case starts from arabic in both groups. A display button moves both marks, as french
    // gives a1,a5; a narration button leaves the display mark at a3, as french_sound gives a3,a5.
    const Case cases[] = {{"english", "a0,a4", "EN_Language"},       {"french", "a1,a5", "FR_Language"},
                          {"lebanese", "a2,a6", "LB_Language"},      {"arabic", "a3,a7", "AR_ARABI"},
                          {"english_sound", "a3,a4", "EN_Language"}, {"french_sound", "a3,a5", "FR_Language"},
                          {"lebanese_sound", "a3,a6", "LB_Language"}, {"arabic_sound", "a3,a7", "AR_ARABI"}};
    Open("host?language=arabic&audio=arabic");
    TapLabel();
    for (const Case& c : cases) {
        TapPanel(QString::fromLatin1(c.button));
        EXPECT_EQ(Marks(), c.marks) << c.button;
        // The new sounds also hold the arabic of the previous round's return, so the last one is
        // the one that belongs to this tap.
        EXPECT_EQ(h.Sounds().TakeNew().back().name, c.sound) << c.button;
        // Return to Arabic on both for the next case.
        TapPanel("arabic");
    }
}

TEST_F(LanguageWidgetOnAHost, CancelAndCloseIfOpenDropThePicksAndCallNothing) {
    Open("host?language=english&audio=french");
    // The two ways of closing run one after the other on the same widget, so the second round also
    // shows that the first left nothing behind.
    for (const bool byWatch : {false, true}) {
        SCOPED_TRACE(byWatch ? "CloseIfOpen" : "Cancel");
        TapLabel();
        TapPanel("lebanese");
        TapPanel("arabic_sound");
        // The picks above made sounds; clearing them leaves the later check to the closing alone.
        h.Sounds().Clear();
        if (byWatch) w->CloseIfOpen();
        else TapPanel("cancel");
        EXPECT_FALSE(w->isopen);
        EXPECT_EQ(Shown(true), "english");
        EXPECT_EQ(Shown(false), "french");
        EXPECT_EQ(Marks(), "a0,a5");
        EXPECT_EQ(w->newlanguage, "english");
        EXPECT_EQ(w->newsound, "french");
        EXPECT_TRUE(host->calls.isEmpty());
        EXPECT_TRUE(h.Sounds().Played().isEmpty());
        // Longer than the fade of a third of a second, so the panel is hidden before the next
        // round opens it.
        h.Advance(400);
        EXPECT_FALSE(Panel()->Visible());
    }
    // Opening again starts from the committed pair.
    TapLabel();
    EXPECT_EQ(Marks(), "a0,a5");
    // On a closed widget CloseIfOpen does nothing, and OK and Cancel neither.
    TapPanel("cancel");
    w->CloseIfOpen();
    w->ClosePanelOk();
    EXPECT_TRUE(host->calls.isEmpty());
}

// 150 ms is 0.45 of a third of a second, within the tolerance around 0.5, and 350 ms lies past the
// end. While closing, the panel stays visible until the fade is over, though isopen is already
// false.
TEST_F(LanguageWidgetOnAHost, ThePanelFadesInAndOutInAThirdOfASecond) {
    Open("host?language=french&audio=french");
    TapLabel();
    EXPECT_TRUE(Panel()->Visible());
    h.Advance(150);
    EXPECT_NEAR(Panel()->Alpha(), 0.5, 0.1);
    h.Advance(200);
    EXPECT_DOUBLE_EQ(Panel()->Alpha(), 1);
    TapPanel("ok");
    h.Advance(150);
    EXPECT_NEAR(Panel()->Alpha(), 0.5, 0.1);
    EXPECT_TRUE(Panel()->Visible());
    h.Advance(200);
    EXPECT_FALSE(Panel()->Visible());
}

TEST_F(LanguageWidgetOnAHost, DuringTheClosingFadeThePanelIsDeafAndReopeningCancelsTheFade) {
    Open("host?language=french&audio=french");
    TapLabel();
    // Lets the panel reach full opacity, so that the closing fade starts from 1.
    h.Advance(400);
    TapPanel("cancel");
    h.Advance(100);
    TapPanel("english");
    TapPanel("arabic_sound");
    // The panel can still be seen at this point, but a late tap on OK must not commit or call the
    // host.
    TapPanel("ok");
    EXPECT_TRUE(h.Sounds().Played().isEmpty());
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_EQ(Marks(), "a1,a5");

    const double faded = Panel()->Alpha();
    EXPECT_LT(faded, 1);
    w->showPanel();
    // Two frames are enough to show the opacity rising from where the fade had got to.
    h.Advance(32);
    EXPECT_GT(Panel()->Alpha(), faded);
    // Passes the moment at which the first fade-out would have ended and hidden the panel.
    h.Advance(400);
    // The cancelled fade-out never hides the panel.
    EXPECT_TRUE(Panel()->Visible());
    EXPECT_DOUBLE_EQ(Panel()->Alpha(), 1);
}

// If a label reopened the panel, the uncommitted english pick would fall back to french and the
// marks to a1,a5.
TEST_F(LanguageWidgetOnAHost, ALabelTappedWhileOpenChangesNothing) {
    Open("host?language=french&audio=french");
    TapLabel();
    TapPanel("english");
    h.Sounds().Clear();
    TapLabel();
    h.TapClip("newwidget/french_small");
    EXPECT_TRUE(h.Sounds().Played().isEmpty());
    EXPECT_EQ(w->newlanguage, "english");
    EXPECT_EQ(Marks(), "a0,a4");
}

TEST_F(LanguageWidgetOnAHost, TapsInsideTheWidgetNeverReachTheHost) {
    Open("host?language=french&audio=french");
    TapLabel();
    const QRectF panel = Panel()->mapRectToScene(Panel()->Bounds(Panel()));
    // The panel's own card, between its buttons.
    h.PressStage(panel.topLeft() + QPointF(8, 8));
    h.ReleaseStage(panel.topLeft() + QPointF(8, 8));
    TapPanel("french_sound");
    TapPanel("ok");
    // Waits out the closing fade before the widget is opened a second time.
    h.Advance(400);
    TapLabel();
    TapPanel("cancel");
    EXPECT_FALSE(host->calls.contains("page tap"));
}

// The last child is drawn above its siblings. A clip added later would cover the panel unless
// opening moved the widget to the end.
TEST_F(LanguageWidgetOnAHost, OpeningPutsTheWidgetOnTopOfItsHost) {
    Open("host?language=french&audio=french");
    auto* raised = new Clip();
    host->AddChild(raised);
    ASSERT_EQ(host->ChildClips().last(), raised);
    TapLabel();
    EXPECT_EQ(host->ChildClips().last(), w);
}

// The second name starts one frame after the first; neither replaces the other nor lowers its
// volume.
TEST_F(LanguageWidgetOnAHost, TwoQuickPicksPlayBothNames) {
    Open("host?language=french&audio=french");
    TapLabel();
    TapPanel("english");
    h.Advance(16);
    TapPanel("french");
    EXPECT_EQ(h.Sounds().Played(), QStringList({"EN_Language", "FR_Language"}));
    for (const auto& e : h.Sounds().Events()) EXPECT_DOUBLE_EQ(e.volume, 1);
}

// The widget is built without a host, though a page that could serve as one is further up the
// tree. OK still commits the pick, and the empty call list shows that the widget does not look for
// a host among its ancestors.
TEST_F(LanguageWidgetOnAHost, WithoutAHostOkOnlyCloses) {
    Open("host?language=french&audio=french");
    auto* box = new Clip();
    host->AddChild(box);
    auto* orphan = new LanguageAudioWidget(h.Svc());
    box->AddChild(orphan);
    orphan->Initialize("french", "english");
    orphan->showPanel();
    orphan->ChangeToArabic();
    orphan->ClosePanelOk();
    EXPECT_FALSE(orphan->isopen);
    EXPECT_EQ(orphan->oldlanguage, "arabic");
    EXPECT_TRUE(host->calls.isEmpty());
}

}  // namespace
