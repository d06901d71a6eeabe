/*
 * Drives the home menu through the test harness, from an address to what the child sees and where
 * a button leads. The fixture starts a fresh app for each opened address and keeps a raw pointer
 * to the page. The tests then tap clips by their path or call the page's language callbacks
 * directly. Results are read back from the address text, the page class, clip frames and recorded
 * sounds. A language picked in the widget reaches the page only on OK, and the address only when a
 * button is tapped.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/start/Page01.h"
#include "pages/start/Page01B.h"
#include "widgets/LanguageAudioWidget.h"

#include <gtest/gtest.h>

namespace {

// Display and narration start equal, and further keys stand between and after them. A test that
// compares the whole carried query therefore also sees a changed order or a lost key.
const QString kDay = "animate=false&language=french&season=fall&autocorrect=true&audio=french&month=3";

class HomeMenu : public ::testing::Test {
protected:
    // An ASSERT in a helper leaves only the helper. After a failed open the test body runs on with
    // a null page.
    void Open(const QString& address, QSize screen = {1024, 768}) {
        Harness::Options o;
        o.screen = screen;
        // The old harness must go before the next line. The assignment alone would build the new
        // one first and destroy the old one afterwards.
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(o);
        h->Start();
        h->Address().Set(address);
        // The harness's app owns the page. The pointer is stale once a button has led to another
        // page or Open has run again.
        page = dynamic_cast<Page01B*>(h->Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        h->Advance(16);
    }
    int Frame(const char* name) const { return page->Child(QString::fromLatin1(name))->CurrentFrame(); }
    // Picks in the widget's panel and commits them with OK.
    void Commit(const QString& display, const QString& narration) {
        // The widget's closed button is named after the committed language, so its path is looked
        // up: with kDay it is "newwidget/french".
        h->TapClip("newwidget/" + page->newwidget->oldlanguage);
        h->TapClip("newwidget/panel/" + display);
        // Narration buttons share the panel with the display ones and differ by the suffix, as in
        // "english_sound".
        h->TapClip("newwidget/panel/" + narration + "_sound");
        h->TapClip("newwidget/panel/ok");
        h->Advance(400);
    }

    std::unique_ptr<Harness> h;
    Page01B* page = nullptr;
};

TEST_F(HomeMenu, TitleAndQuestionFollowTheAddressLanguage) {
    const std::pair<const char*, int> cases[] = {
        {"french", 1}, {"english", 2}, {"arabic", 3}, {"lebanese", 4}, {"klingon", 1}, {"", 1}};
    // An unknown or empty language shows the French frame 1, but the fields keep the text as
    // given: "klingon" stays "klingon".
    for (const auto& [language, frame] : cases) {
        Open(QStringLiteral("page01b?language=%1&audio=english").arg(language));
        EXPECT_EQ(Frame("title"), frame) << language;
        EXPECT_EQ(Frame("question"), frame) << language;
        EXPECT_EQ(page->selectedlanguage, language);
        EXPECT_EQ(page->selectedaudio, "english");
        EXPECT_EQ(page->newwidget->oldlanguage, language);
        EXPECT_FALSE(page->Child("title")->MouseEnabled());
    }
}

TEST_F(HomeMenu, HoldingTheCalendarWhileTheGrabIsLostOpensNothing) {
    Open("page01b?" + kDay);
    const QPointF calendar = h->CentreOf(h->Find("calendar"));
    h->PressStage(calendar);
    h->Advance(100);
    // The press ends here without a release, so no tap may come of it.
    h->StageScene().Dispatcher().CancelGrab();
    h->Advance(100);
    EXPECT_EQ(h->PageClass(), "Page01B");
    EXPECT_EQ(h->AddressText(), "/page01b?" + kDay);
    // The button still answers a real tap afterwards.
    h->TapStage(calendar);
    EXPECT_EQ(h->PageClass(), "Page02");
}

TEST_F(HomeMenu, EachButtonCarriesTheQueryWithTheCommittedLanguages) {
    const std::pair<const char*, const char*> buttons[] = {
        {"home", "page01"}, {"calendar", "page02"}, {"planer", "planer"}, {"drawing", "notepad"}, {"game", "game1page"}};
    for (const auto& [button, route] : buttons) {
        Open("page01b?" + kDay);
        // Different languages for display and narration show a mix-up of the two. Both values
        // change in place, so month=3 stays last.
        Commit("arabic", "english");
        // The address waits for a button.
        EXPECT_EQ(h->AddressText(), "/page01b?" + kDay) << button;
        EXPECT_EQ(page->selectedlanguage, "arabic");
        EXPECT_EQ(Frame("question"), 3);
        h->TapClip(QString::fromLatin1(button));
        EXPECT_EQ(h->AddressText(),
                  QStringLiteral("/%1?animate=false&language=arabic&season=fall&autocorrect=true&audio=english&month=3")
                      .arg(route))
            << button;
    }
}

TEST_F(HomeMenu, NoButtonPlaysASound) {
    for (const char* button : {"calendar", "planer", "drawing", "game", "home"}) {
        Open("page01b?" + kDay);
        // Drops whatever the opening played, so that only the button's own sounds are compared.
        h->Sounds().Clear();
        h->TapClip(QString::fromLatin1(button));
        h->Advance(100);
        // The drawing board greets the child with its own paper sound.
        const QStringList own = QLatin1String(button) == QLatin1String("drawing") ? QStringList{"PaperSound"} : QStringList{};
        EXPECT_EQ(h->Sounds().Played(), own) << button;
    }
}

TEST_F(HomeMenu, AnAddressWithoutLanguagesCarriesNone) {
    // Neither language key is in the address, and the carried query must not gain one.
    Open("page01b?animate=false&month=2");
    h->TapClip("calendar");
    EXPECT_EQ(h->AddressText(), "/page02?animate=false&month=2");
}

TEST_F(HomeMenu, HomeOpensTheSettingsPageWithoutItsAnimationAndTheCarriedLanguage) {
    Open("page01b?" + kDay);
    Commit("lebanese", "english");
    h->TapClip("home");
    auto* settings = dynamic_cast<Page01*>(h->Root().CurrentPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_DOUBLE_EQ(settings->Child("header")->Y(), -172);
    // The settings page counts its languages from 0, so Lebanese is 3 here although its frame is
    // 4.
    EXPECT_EQ(settings->selectedlang, 3);
    // Its Confirm keeps the answers and makes the narration the display language again.
    h->TapClip("confirm");
    EXPECT_EQ(h->AddressText(),
              "/page01b?animate=false&language=lebanese&season=fall&autocorrect=true&audio=lebanese&month=3");
}

TEST_F(HomeMenu, AButtonTappedWhileThePanelIsOpenGoesWithTheCommittedLanguages) {
    Open("page01b?" + kDay);
    h->TapClip("newwidget/french");
    // English is picked but not confirmed. The carried query must still say French.
    h->TapClip("newwidget/panel/english");
    ASSERT_TRUE(page->newwidget->isopen);
    h->TapClip("calendar");  // left of the panel
    EXPECT_EQ(h->AddressText(), "/page02?" + kDay);
}

TEST_F(HomeMenu, TheLanguageCallbacksSetTheFieldsAndFrames) {
    Open("page01b?" + kDay);
    page->ChangeToLebanese();
    EXPECT_EQ(page->selectedlanguage, "lebanese");
    EXPECT_EQ(Frame("title"), 4);
    EXPECT_EQ(Frame("question"), 4);
    EXPECT_EQ(page->selectedaudio, "french");
    // A change of narration touches no frame: title stays on the Lebanese frame 4.
    page->ChangeAudioToArabic();
    EXPECT_EQ(page->selectedaudio, "arabic");
    EXPECT_EQ(page->selectedlanguage, "lebanese");
    EXPECT_EQ(Frame("title"), 4);
}

TEST_F(HomeMenu, StopMouseInputClosesThePanelAsCancel) {
    Open("page01b?" + kDay);
    h->TapClip("newwidget/french");
    h->TapClip("newwidget/panel/arabic");
    page->StopMouseInput();
    EXPECT_FALSE(page->newwidget->isopen);
    // The pending pick, Arabic, is thrown away and falls back to the committed language.
    EXPECT_EQ(page->newwidget->newlanguage, "french");
    EXPECT_EQ(page->selectedlanguage, "french");
    EXPECT_EQ(Frame("title"), 1);
    // On a closed panel it does nothing.
    page->StopMouseInput();
    EXPECT_FALSE(page->newwidget->isopen);
}

TEST_F(HomeMenu, ButtonsAndTheOpenPanelStayInsideTheControlArea) {
    // The last two screens have another aspect ratio than 1024 x 768. The limits below stay the
    // same for all three, as Bounds is compared in design units.
    for (const QSize screen : {QSize(1024, 768), QSize(1024, 600), QSize(1280, 800)}) {
        Open("page01b?" + kDay, screen);
        h->TapClip("newwidget/french");
        h->Advance(400);
        for (const char* name : {"calendar", "planer", "drawing", "game", "home", "newwidget", "title", "question"}) {
            const QRectF box = page->Child(QString::fromLatin1(name))->Bounds();
            // The title may span the full width of 1024, while the others keep between 37 and 990.
            // The comparison with a QLatin1String goes by the text and not by the pointer.
            EXPECT_GE(box.left(), name == QLatin1String("title") ? 0 : 37) << name;
            EXPECT_LE(box.right(), name == QLatin1String("title") ? 1024 : 990) << name;
            EXPECT_GE(box.top(), 0) << name;
            EXPECT_LE(box.bottom(), 768) << name;
        }
        // The five buttons do not overlap one another.
        const char* buttons[] = {"calendar", "planer", "drawing", "game", "home"};
        for (const char* a : buttons)
            for (const char* b : buttons)
                if (a != b) {
                    EXPECT_FALSE(page->Child(a)->HitTestObject(page->Child(b))) << a << " " << b;
                }
    }
}

}  // namespace
