/*
 * Tests two widgets that open and close by animation, an audio widget whose buttons fade and a
 * language widget whose panel slides, both placed on one page made for the purpose. While open, a
 * widget keeps a clip named "background" on the page that takes presses meant for what lies
 * beneath and closes the widget. The isopen flag changes at once, but clips reach their final
 * state only when virtual time has passed, so the tests advance the harness between an action and
 * the check of its end state.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "routes/RouteTable.h"
#include "platform/FilledRect.h"
#include "widgets/AudioWidget.h"
#include "widgets/LanguageWidget.h"

#include <gtest/gtest.h>

namespace {

// Taps and expected sounds follow this order, which puts arabic before lebanese.
const QStringList kLanguageButtons = {"english", "french", "arabic", "lebanese"};

// No page of the app shows these widgets: this one hosts both, over a tile that logs presses.
class SpareHost : public Page {
public:
    explicit SpareHost(Services& s) : Page(s, QStringLiteral("SpareHost")) {
        // Added before the widgets, so it lies beneath them. It covers 400 to 600 in both
        // directions, which is where the presses at 500, 500 land.
        tile = new FilledRect(QSizeF(200, 200), Qt::red);
        tile->SetPosition(400, 400);
        AddChild(tile);
        audio = Install(QStringLiteral("audio"), new AudioWidget(s));
        audio->SetPosition(60, 100);
        language = Install(QStringLiteral("language"), new LanguageWidget(s));
        language->SetPosition(600, 0);
    }
    void Initialize() override {
        audio->Initialize();
        language->Initialize();
        // A press on the tile logs "tile" and then travels up to log "page"; an empty list
        // therefore means that neither was reached.
        tile->SetHandler(PointerType::Press, [this](PointerEvent&) { presses << "tile"; });
        SetHandler(PointerType::Press, [this](PointerEvent&) { presses << "page"; });
    }

    FilledRect* tile = nullptr;
    AudioWidget* audio = nullptr;
    LanguageWidget* language = nullptr;
    QStringList presses;
};

class SpareWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Route> routes = RouteTable();
        routes.push_back({"spare", [](Services& s) -> Page* { return new SpareHost(s); }});
        h.Root().SetRoutes(routes);
        h.Start();
        h.Address().Set("spare?");
        host = dynamic_cast<SpareHost*>(h.Root().CurrentPage());
        ASSERT_NE(host, nullptr);
        h.Advance(16);
    }
    QString ShownButtons() const {
        QStringList out;
        for (const QString& n : kLanguageButtons)
            if (host->audio->Child(n)->Visible()) out << n;
        return out.join(',');
    }
    // Counts the direct children of the page with the catcher's name, so a catcher left behind
    // after closing shows up as well.
    int Catchers() const {
        int n = 0;
        for (Clip* c : host->ChildClips()) n += c->Name() == QLatin1String("background");
        return n;
    }

    Harness h;
    SpareHost* host = nullptr;
};

TEST_F(SpareWidgets, TheAudioWidgetOpensItsLanguageButtonsWhichSpeakOnlyWhileOpen) {
    AudioWidget* w = host->audio;
    EXPECT_FALSE(w->isopen);
    EXPECT_EQ(ShownButtons(), "");
    w->ChangeAudioToFrench();  // closed: silent
    EXPECT_TRUE(h.Sounds().Played().isEmpty());

    h.TapClip("audio/button");
    EXPECT_TRUE(w->isopen);
    EXPECT_EQ(ShownButtons(), kLanguageButtons.join(','));
    h.Advance(150);
    EXPECT_NEAR(w->Child("english")->Alpha(), 0.5, 0.1);
    h.Advance(200);
    EXPECT_DOUBLE_EQ(w->Child("lebanese")->Alpha(), 1);
    for (const QString& n : kLanguageButtons) h.TapClip("audio/" + n);
    EXPECT_EQ(h.Sounds().Played(), QStringList({"EN_Language", "FR_Language", "AR_ARABI", "LB_Language"}));
    // Unlike the button that opened them, the language buttons do not close the widget.
    EXPECT_TRUE(w->isopen);  // a language button only speaks

    h.TapClip("audio/button");
    EXPECT_FALSE(w->isopen);
    EXPECT_EQ(ShownButtons(), kLanguageButtons.join(','));  // fading out
    // The buttons are hidden at the end of the fade, although isopen turned false with the tap.
    h.Advance(350);
    EXPECT_EQ(ShownButtons(), "");
    h.Sounds().Clear();
    w->ChangeAudioToArabic();
    EXPECT_TRUE(h.Sounds().Played().isEmpty());
}

// The panel rests at kClosedY, above its place, and slides to 0; 520 ms outlasts the slide. The
// show button is gone once the panel is open, and is visible again from the start of the closing.
TEST_F(SpareWidgets, TheLanguageWidgetSlidesItsPanelDownAndBack) {
    LanguageWidget* w = host->language;
    Clip* internal = w->Child("internal");
    Clip* show = w->Child("showbutton");
    EXPECT_DOUBLE_EQ(internal->Y(), LanguageWidget::kClosedY);
    h.TapClip("language/showbutton");
    EXPECT_TRUE(w->isopen);
    h.Advance(520);
    EXPECT_DOUBLE_EQ(internal->Y(), 0);
    EXPECT_FALSE(show->Visible());

    w->CloseIfOpen();
    EXPECT_FALSE(w->isopen);
    EXPECT_TRUE(show->Visible());
    h.Advance(520);
    EXPECT_DOUBLE_EQ(internal->Y(), LanguageWidget::kClosedY);
    EXPECT_DOUBLE_EQ(show->Alpha(), 1);
    w->CloseIfOpen();  // closed: nothing
    EXPECT_EQ(Catchers(), 0);
}

TEST_F(SpareWidgets, WhileOpenAPressOutsideClosesTheWidgetAndReachesNothingBeneath) {
    struct Case {
        const char* opener;
        std::function<bool()> open;
    };
    // The functions read isopen anew at every call, so the same one serves before and after the
    // press.
    const Case cases[] = {{"audio/button", [this] { return host->audio->isopen; }},
                          {"language/showbutton", [this] { return host->language->isopen; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        h.TapClip(QString::fromLatin1(c.opener));
        ASSERT_TRUE(c.open());
        host->presses.clear();
        EXPECT_EQ(Catchers(), 1);
        // The catcher lies under the widget, over everything else of the page.
        Clip* catcher = host->ChildClips()[host->ChildClips().size() - 2];
        EXPECT_EQ(catcher->Name(), "background");
        EXPECT_EQ(catcher->Bounds(), QRectF(0, 0, 1024, 768));
        h.Tap(500, 500);  // on the tile
        EXPECT_FALSE(c.open());
        EXPECT_TRUE(host->presses.isEmpty());
        // The catcher is gone by the next frame, well before the closing animation ends.
        h.Advance(16);
        EXPECT_EQ(Catchers(), 0);
        // Closed, the page takes presses again.
        h.Tap(500, 500);
        EXPECT_EQ(host->presses, QStringList({"tile", "page"}));
        // Lets the closing finish before the other widget is opened.
        h.Advance(600);
    }
}

TEST_F(SpareWidgets, ReopeningAtOnceRunsTheOpeningFromWhereTheClosingGot) {
    h.TapClip("audio/button");
    h.TapClip("language/showbutton");
    h.Advance(600);
    host->audio->CloseIfOpen();
    host->language->CloseIfOpen();
    h.Advance(100);
    Clip* english = host->audio->Child("english");
    Clip* internal = host->language->Child("internal");
    // Taken partway through the closing, as the values from which the reopening has to go on; a
    // restart from the closed state would fall below them.
    const double alpha = english->Alpha();
    const double y = internal->Y();
    EXPECT_LT(alpha, 1);
    EXPECT_LT(y, 0);
    host->audio->showPanel();
    host->language->showPanel();
    h.Advance(16);
    EXPECT_GT(english->Alpha(), alpha);
    EXPECT_GT(internal->Y(), y);
    h.Advance(600);
    // The cancelled closing hides nothing at its end.
    EXPECT_TRUE(english->Visible());
    EXPECT_DOUBLE_EQ(english->Alpha(), 1);
    EXPECT_DOUBLE_EQ(internal->Y(), 0);
    EXPECT_FALSE(host->language->Child("showbutton")->Visible());
    // One catcher for each open widget, with none left from the earlier opening.
    EXPECT_EQ(Catchers(), 2);
}

}  // namespace
