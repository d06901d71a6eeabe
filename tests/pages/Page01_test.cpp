/*
 * Checks the settings page: its timed opening, its language and option controls, and the home menu
 * address that Confirm builds. One harness serves a whole test, and each further address replaces
 * the page inside the same running app. Expected positions come from the art's class definition
 * plus fixed offsets, not from the live clips. Time moves only through Advance, so the
 * three-second wait and the one-second animation can be probed at exact moments. The tables of
 * languages and confirm cases are each walked by a loop, so a new case is a new row.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/start/Page01.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The clips that go from alpha 0 to 1 during the opening. The language cards themselves are not
// among them and are visible from the start.
const QStringList kFadeIn = {"flags",   "frenchtick", "englishtick", "arabictick", "lebanesetick",
                             "confirm", "autotext",   "check",       "checkerbox"};
const QStringList kTicks = {"frenchtick", "englishtick", "arabictick", "lebanesetick"};

// How far a leaf travels from its art place to its end place. Positive dy is downwards: leaf_ur
// with 25, -25 goes right and up.
struct LeafMove {
    const char* name;
    double dx, dy;
};
const LeafMove kLeafMoves[] = {{"leaf_dr", 25, 25},  {"leaf_dr2", 25, 25}, {"leaf_d", 0, 25},
                               {"leaf_dl", -25, 25}, {"leaf_ur", 25, -25}, {"leaf_ul", -25, -25}};

// The settings page shown for an address, with the art's own places remembered.
class SettingsPage : public ::testing::Test {
protected:
    void Open(const QString& address) {
        // The app is started once. Later calls only change the address, so recorded sounds and
        // stored files carry over from one Open to the next within a test.
        if (!started) h.Start();
        started = true;
        h.Address().Set(address);
        page = dynamic_cast<Page01*>(h.Root().CurrentPage());
        ASSERT_NE(page, nullptr);
    }
    Clip* C(const QString& name) const {
        Clip* c = page->Child(name);
        // A missing clip is reported here, but null is still returned, and callers use the result
        // without a check.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QPointF ArtPlace(const QString& name) const {
        // Read from the class definition, so it remains the starting place even after the live
        // clip has moved.
        for (const ClipChildDef& d : Harness::Assets().Class("Page01")->children)
            if (d.name == name) return {d.place.x, d.place.y};
        ADD_FAILURE() << "no art place for " << name.toStdString();
        return QPointF();
    }
    // Lists each visible tick, so two ticks shown at once give "frenchtick,englishtick" and fail a
    // comparison with a single name. None visible gives an empty string.
    QString VisibleTick() const {
        QStringList shown;
        for (const QString& t : kTicks)
            if (page->Child(t)->Visible()) shown << t;
        return shown.join(',');
    }

    Harness h;
    Page01* page = nullptr;
    bool started = false;
};

TEST_F(SettingsPage, OpeningAnimationWaitsThreeSecondsThenSettlesInOne) {
    Open("page01?animate=true&x=1");
    EXPECT_DOUBLE_EQ(C("header")->Y(), 0);
    for (const QString& n : kFadeIn) EXPECT_DOUBLE_EQ(C(n)->Alpha(), 0) << n.toStdString();

    // 2900 ms is still inside the wait of 3000 ms, so nothing may have moved.
    h.Advance(2900);
    EXPECT_DOUBLE_EQ(C("header")->Y(), 0);
    for (const LeafMove& l : kLeafMoves) EXPECT_EQ(C(l.name)->pos(), ArtPlace(l.name)) << l.name;

    // 2900 + 1200 = 4100 ms, just past the end of wait and animation at 4000 ms.
    h.Advance(1200);
    EXPECT_DOUBLE_EQ(C("header")->Y(), -172);
    for (const QString& n : kFadeIn) EXPECT_DOUBLE_EQ(C(n)->Alpha(), 1) << n.toStdString();
    for (const LeafMove& l : kLeafMoves)
        EXPECT_EQ(C(l.name)->pos(), ArtPlace(l.name) + QPointF(l.dx, l.dy)) << l.name;
    // Fading changes no visibility: English is chosen and the option is on.
    EXPECT_EQ(VisibleTick(), "englishtick");
    EXPECT_TRUE(C("check")->Visible());
}

TEST_F(SettingsPage, WithoutAnimationTheEndStateIsThereAtOnce) {
    Open("page01?animate=false&language=french");
    EXPECT_DOUBLE_EQ(C("header")->Y(), -172);
    for (const LeafMove& l : kLeafMoves)
        EXPECT_EQ(C(l.name)->pos(), ArtPlace(l.name) + QPointF(l.dx, l.dy)) << l.name;
    // Longer than the whole opening of 4000 ms. A late animation would move the leaves a second
    // time, to twice their offset.
    h.Advance(5000);
    for (const LeafMove& l : kLeafMoves)
        EXPECT_EQ(C(l.name)->pos(), ArtPlace(l.name) + QPointF(l.dx, l.dy)) << l.name;
    EXPECT_DOUBLE_EQ(C("header")->Y(), -172);
}

TEST_F(SettingsPage, AnOddAnimateValueLeavesTheArtAsPlaced) {
    for (const char* address : {"page01?animate=maybe", "page01?language=english"}) {
        // Each case starts from the same other address, so that Open is a real change of page and
        // nothing of the previous case is left.
        h.Address().Set(QStringLiteral("page01?reset"));
        Open(address);
        EXPECT_EQ(C("header")->pos(), ArtPlace("header")) << address;
        for (const LeafMove& l : kLeafMoves) EXPECT_EQ(C(l.name)->pos(), ArtPlace(l.name));
        for (const QString& n : kFadeIn) EXPECT_DOUBLE_EQ(C(n)->Alpha(), 1);
        h.Advance(5000);
        EXPECT_EQ(C("header")->pos(), ArtPlace("header"));
    }
}

// The selected index counts from 0 and the frame from 1, so frame is selected + 1 in each row.
struct LanguageCase {
    const char* language;  // address value
    int selected;
    int frame;
    const char* tick;
    const char* sound;
    const char* button;
};
const LanguageCase kLanguages[] = {{"french", 0, 1, "frenchtick", "FR_Language", "french"},
                                   {"english", 1, 2, "englishtick", "EN_Language", "english"},
                                   {"arabic", 2, 3, "arabictick", "AR_ARABI", "arabic"},
                                   {"lebanese", 3, 4, "lebanesetick", "LB_Language", "lebanese"}};

TEST_F(SettingsPage, TheStoredLanguageIsShownSilently) {
    for (const LanguageCase& c : kLanguages) {
        Open(QStringLiteral("page01?animate=false&language=%1").arg(c.language));
        EXPECT_EQ(page->selectedlang, c.selected);
        EXPECT_EQ(VisibleTick(), c.tick);
        for (const char* n : {"header", "confirm", "autotext"}) EXPECT_EQ(C(n)->CurrentFrame(), c.frame) << n;
        // The record is not cleared between the languages, so a sound from an earlier round would
        // show here too.
        EXPECT_TRUE(h.Sounds().Played().isEmpty());
    }
    // An unknown language falls back to English here, index 1, and not to the first entry.
    Open("page01?animate=false&language=klingon");
    EXPECT_EQ(page->selectedlang, 1);
    EXPECT_EQ(VisibleTick(), "englishtick");
}

TEST_F(SettingsPage, ATappedLanguageSpeaksItsNameEvenWhenAlreadyChosen) {
    Open("page01?animate=false");
    for (const LanguageCase& c : kLanguages) {
        h.TapClip(c.button);
        EXPECT_EQ(page->selectedlang, c.selected);
        EXPECT_EQ(VisibleTick(), c.tick);
        EXPECT_EQ(C("header")->CurrentFrame(), c.frame);
        // Guards the calls of back() below, which need at least one event.
        ASSERT_FALSE(h.Sounds().Events().empty());
        EXPECT_EQ(h.Sounds().Events().back().name, c.sound);
        EXPECT_DOUBLE_EQ(h.Sounds().Events().back().volume, 1.0);
    }
    // Lebanese was the last one tapped in the loop. The second tap changes no choice, yet must
    // speak again, hence the count of 2.
    h.TapClip("lebanese");
    EXPECT_EQ(h.Sounds().Played().count("LB_Language"), 2);
    EXPECT_TRUE(h.Sounds().Missing().isEmpty()) << h.Sounds().Missing().join(',').toStdString();
}

TEST_F(SettingsPage, TheOptionTextTurnsTheOptionOver) {
    Open("page01?animate=false&autocorrect=false");
    EXPECT_FALSE(page->autocorrection);
    EXPECT_FALSE(C("check")->Visible());
    h.TapClip("autotext");
    EXPECT_TRUE(page->autocorrection);
    EXPECT_TRUE(C("check")->Visible());
    h.TapClip("autotext");
    EXPECT_FALSE(page->autocorrection);
    EXPECT_FALSE(C("check")->Visible());
}

// One visit to the settings page: the address it opens on, what is tapped, and the full address
// after Confirm.
struct ConfirmCase {
    const char* before;
    const char* tap;  // language button to tap, or "" for none
    // True asks for the option to be off at Confirm. False leaves it as the address set it.
    bool optionOff;
    const char* after;
};
// Known keys are replaced where they stand and other keys are kept: the second row keeps winter
// and month=1. In the third row audio is missing and is appended at the end, while the missing
// autocorrect is not added.
const ConfirmCase kConfirms[] = {
    {"page01?animate=true", "french", false,
     "/page01b?animate=false&language=french&season=fall&autocorrect=true&audio=french"},
    {"page01?animate=true&language=english&season=winter&autocorrect=true&audio=arabic&month=1", "lebanese", true,
     "/page01b?animate=false&language=lebanese&season=winter&autocorrect=false&audio=lebanese&month=1"},
    {"page01?language=arabic&month=4", "", false, "/page01b?language=arabic&month=4&audio=arabic"},
    // An empty language is a fresh day: everything else is dropped.
    {"page01?animate=false&language=&month=4", "", false,
     "/page01b?animate=false&language=english&season=fall&autocorrect=true&audio=english"},
    // An empty audio is both replaced in place and appended.
    {"page01?language=french&audio=", "", false, "/page01b?language=french&audio=french&audio=french"},
    // A duplicated key is kept twice, each with the last value.
    {"page01?language=french&today=1&today=2&autocorrect=true", "", true,
     "/page01b?language=french&today=2&today=2&autocorrect=false&audio=french"},
};

TEST_F(SettingsPage, ConfirmBuildsTheHomeMenuAddress) {
    for (const ConfirmCase& c : kConfirms) {
        Open(QString::fromUtf8(c.before));
        // Tests the first character, so the empty string means no tap.
        if (*c.tap) h.TapClip(c.tap);
        // A tap turns the option over. Without the check of the field, a row whose option is
        // already off would switch it on.
        if (c.optionOff && page->autocorrection) h.TapClip("autotext");
        h.TapClip("confirm");
        EXPECT_EQ(h.AddressText(), QString::fromUtf8(c.after)) << c.before;
        h.Address().Set(QStringLiteral("page01?next"));
    }
}

TEST_F(SettingsPage, ControlsTakeTapsWhileStillTransparent) {
    Open("page01?animate=true");
    // Well inside the three-second wait, so the controls are still at alpha 0 and must react all
    // the same.
    h.Advance(1000);
    ASSERT_DOUBLE_EQ(C("autotext")->Alpha(), 0);
    h.TapClip("autotext");
    EXPECT_FALSE(page->autocorrection);
    h.TapClip("arabic");
    EXPECT_EQ(page->selectedlang, 2);
    h.TapClip("confirm");
    EXPECT_EQ(h.AddressText(), "/page01b?animate=false&language=arabic&season=fall&autocorrect=false&audio=arabic");
}

// During the three seconds before the flags fade in, a language card is a white card with its
// language's name: no empty picture frame stands where its flag will come.
TEST_F(SettingsPage, BeforeTheFlagsFadeInTheCardsShowNoEmptyPictureFrame) {
    Open("page01?animate=true");
    h.Advance(1000);
    ASSERT_DOUBLE_EQ(C("flags")->Alpha(), 0);
    // Scene coordinates are used below as pixel positions, so this relies on the default screen
    // showing the scene at its own size.
    const QImage shot = h.Shot();
    for (const char* name : {"french", "english", "arabic", "lebanese"}) {
        // The flag's place: the upper part of the card, above the name.
        const QRect card = C(name)->mapRectToScene(C(name)->boundingRect()).toAlignedRect();
        // Cuts 40 off each side and 20 off the top of the card. QRect's bottom() and right() are
        // the last row and column inside, so the loops with <= cover exactly the 120 rows.
        const QRect flag(card.x() + 40, card.y() + 20, card.width() - 80, 120);
        int coloured = 0;
        for (int y = flag.top(); y <= flag.bottom(); ++y)
            for (int x = flag.left(); x <= flag.right(); ++x)
                if (shot.pixel(x, y) != qRgb(255, 255, 255)) ++coloured;
        EXPECT_EQ(coloured, 0) << name;
    }
}

TEST_F(SettingsPage, ALeftPageFinishesItsOpeningOffStageAndIsThenDeleted) {
    Open("page01?animate=true");
    // A QPointer turns null when its object is deleted, so the old page can still be asked about
    // after it is gone.
    QPointer<Clip> old = page;
    h.Address().Set("page01?animate=false");
    EXPECT_NE(h.Root().CurrentPage(), old.data());
    EXPECT_EQ(old->scene(), nullptr);
    h.Advance(3500);  // its 3 s timer has run out and its 1 s animation is under way
    ASSERT_FALSE(old.isNull());
    // 4500 ms in all, past the animation's end at 4000 ms. Only then may the page be deleted, as
    // its animation still uses it before.
    h.Advance(1000);
    EXPECT_TRUE(old.isNull());
}

}  // namespace
