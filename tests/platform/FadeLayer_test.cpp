#include "Harness.h"
#include "Swatch.h"
#include "ViewedStage.h"
#include "platform/Clip.h"
#include "platform/FadeLayer.h"
#include "platform/FilledRect.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Tweener.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <functional>
#include <memory>

namespace {

using P = Tweener::Property;

// A white screen with a group of two overlapping rectangles (red, and blue half over it) and a
// swatch, drawn by the app's own view.
class PlatformFadeLayer : public ViewedStage {
protected:
    void SetUp() override {
        ViewedStage::SetUp();
        group = new Clip(QStringLiteral("Group"));
        group->SetPosition(10, 10);
        root->AddChild(group);
        red = new FilledRect(QSizeF(40, 40), Qt::red);
        group->AddChild(red);
        blue = new FilledRect(QSizeF(40, 40), Qt::blue);
        blue->SetPosition(20, 0);
        group->AddChild(blue);
        // The swatch lies one level deeper, in a container of its own.
        inner = new Clip(QStringLiteral("Inner"));
        inner->SetPosition(100, 0);
        group->AddChild(inner);
        swatch = new Swatch(Qt::green);
        inner->AddChild(swatch);
    }

public:
    int Drawings() const {
        const auto* layer = dynamic_cast<const FadeLayer*>(group->graphicsEffect());
        return layer ? layer->Drawings() : -1;
    }
    QColor At(int x, int y) { return Screen().pixelColor(x, y); }
    // The screen as a layer made at this moment shows it.
    QImage DrawnAnew() {
        group->SetFading(false);
        group->SetFading(true);
        return Screen();
    }
    // Half way through a one-second fade in.
    void HalfFadedIn() {
        group->SetAlpha(0);
        Tweener::To(group, P::Alpha, 1, 1.0);
        Advance(500);
    }

    Clip* group = nullptr;
    FilledRect* red = nullptr;
    FilledRect* blue = nullptr;
    Clip* inner = nullptr;
    Swatch* swatch = nullptr;
};

// A colour at the given strength over white, give or take a step of rounding.
void ExpectBlend(QColor got, QColor colour, double alpha, const char* what) {
    const auto over = [alpha](int c) { return int(c * alpha + 255 * (1 - alpha) + 0.5); };
    EXPECT_NEAR(got.red(), over(colour.red()), 2) << what;
    EXPECT_NEAR(got.green(), over(colour.green()), 2) << what;
    EXPECT_NEAR(got.blue(), over(colour.blue()), 2) << what;
}

// The layer exists only while a fade to shown or hidden runs, and the alpha reads as always.
TEST_F(PlatformFadeLayer, TheLayerLivesOnlyDuringTheFade) {
    group->SetAlpha(0);
    EXPECT_FALSE(group->DrawnAsLayer()) << "hidden: nothing to draw";
    Tweener::To(group, P::Alpha, 1, 1.0);
    Advance(500);
    EXPECT_TRUE(group->DrawnAsLayer());
    EXPECT_NEAR(group->Alpha(), 0.5, 0.05) << "the alpha is the tween's, not the layer's";
    EXPECT_TRUE(group->Visible());
    Advance(600);
    EXPECT_DOUBLE_EQ(group->Alpha(), 1);
    EXPECT_FALSE(group->DrawnAsLayer()) << "dropped at the end of a fade in";
    Tweener::To(group, P::Alpha, 0, 0.3, [this] { group->SetVisible(false); });
    Advance(150);
    EXPECT_TRUE(group->DrawnAsLayer());
    Advance(200);
    EXPECT_DOUBLE_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Visible());
    EXPECT_FALSE(group->DrawnAsLayer()) << "dropped at the end of a fade out";
}

TEST_F(PlatformFadeLayer, AStoppedFadeDropsItsLayerAndKeepsItsAlpha) {
    HalfFadedIn();
    ASSERT_TRUE(group->DrawnAsLayer());
    Tweener::KillTweensOf(group);
    EXPECT_FALSE(group->DrawnAsLayer());
    EXPECT_NEAR(group->Alpha(), 0.5, 0.05);
    // Each rectangle blended on its own again: the red shows under the blue where they overlap.
    const QColor overlap = At(10 + 30, 10 + 20);
    EXPECT_GT(overlap.red(), 64) << "red under the half-shown blue";
}

// The group is drawn into its layer once; the frames of the fade only blend it, also when the
// pixmap cache is too small to hold it (the page's pictures fill it), until something inside
// changes.
TEST_F(PlatformFadeLayer, TheLayerIsDrawnOnceAndBlendedEveryFrame) {
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(1);
    HalfFadedIn();
    const QImage first = Screen();
    EXPECT_EQ(Drawings(), 1);
    for (int frame = 0; frame < 5; ++frame) {
        Advance(16);
        EXPECT_NE(Screen(), first) << "the blend follows the fade, frame " << frame;
    }
    EXPECT_EQ(Drawings(), 1) << "blended, not drawn again";
    blue->SetX(30);
    Screen();
    EXPECT_EQ(Drawings(), 2) << "drawn again after a change";
    QPixmapCache::setCacheLimit(limit);
}

// A frame that repaints several places (the fade and a pendulum elsewhere) repaints a region
// of several rectangles; the layer shows in each as in a repaint of the whole screen.
TEST_F(PlatformFadeLayer, ARepaintOfSeveralPlacesBlendsTheLayerInEach) {
    HalfFadedIn();
    const QImage whole = Screen();
    const QRegion region = QRegion(0, 0, 40, 45) + QRegion(35, 20, 40, 60) + QRegion(105, 5, 30, 20);
    QImage parts(kScreen, QImage::Format_RGB32);
    parts.fill(Qt::black);
    ProcessEvents();
    view->viewport()->render(&parts, QPoint(), region);
    // The view may draw a little around the region (parts lying close together as one).
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(parts.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y;
}

// A group resting half shown, a fade to a value between, and a clip without children keep the
// look of their pictures blended one by one.
TEST_F(PlatformFadeLayer, NoLayerOutsideAFadeToShownOrHidden) {
    group->SetAlpha(0.5);
    Advance(100);
    EXPECT_FALSE(group->DrawnAsLayer()) << "resting half shown";
    Tweener::To(group, P::Alpha, 0.2, 1.0);
    Advance(500);
    EXPECT_FALSE(group->DrawnAsLayer()) << "fading to a value between";
    Tweener::KillTweensOf(group);
    red->SetAlpha(0);
    Tweener::To(red, P::Alpha, 1, 1.0);
    Advance(500);
    EXPECT_FALSE(red->DrawnAsLayer()) << "one picture is one layer already";
    EXPECT_NEAR(red->Alpha(), 0.5, 0.05);
}

// Mid-fade the group is one picture at the fade's strength: where the blue lies over the red
// only blue shows through, and each opacity counts once.
TEST_F(PlatformFadeLayer, MidFadeTheGroupIsOnePictureAtTheFadesOpacity) {
    HalfFadedIn();
    ASSERT_TRUE(group->DrawnAsLayer());
    const double a = group->Alpha();
    ExpectBlend(At(10 + 10, 10 + 20), Qt::red, a, "red alone");
    ExpectBlend(At(10 + 30, 10 + 20), Qt::blue, a, "blue over red: blue only");
    ExpectBlend(At(5, 5), Qt::white, 1, "outside the group");
    root->SetAlpha(0.5);
    ExpectBlend(At(10 + 10, 10 + 20), Qt::red, a * 0.5, "inside a parent resting half shown");
}

TEST_F(PlatformFadeLayer, NestedFadesEachCountOnce) {
    root->SetAlpha(0);
    group->SetAlpha(0);
    Tweener::To(root, P::Alpha, 1, 1.0);
    Tweener::To(group, P::Alpha, 1, 1.0);
    Advance(500);
    ASSERT_TRUE(root->DrawnAsLayer());
    ASSERT_TRUE(group->DrawnAsLayer());
    ExpectBlend(At(10 + 10, 10 + 20), Qt::red, root->Alpha() * group->Alpha(), "red");
    ExpectBlend(At(10 + 30, 10 + 20), Qt::blue, root->Alpha() * group->Alpha(), "blue over red");
}

// Whatever changes inside a fading group shows on the next frame, exactly as a layer drawn
// anew would show it: the kept drawing is never stale.
struct ChangeCase {
    const char* name;
    std::function<void(PlatformFadeLayer&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PlatformFadeLayerChanges : public PlatformFadeLayer, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PlatformFadeLayerChanges, AChangeMidFadeShowsAtOnce) {
    HalfFadedIn();
    ASSERT_TRUE(group->DrawnAsLayer());
    const QImage before = Screen();
    GetParam().change(*this);
    ASSERT_TRUE(group->DrawnAsLayer());
    const QImage shown = Screen();
    EXPECT_EQ(shown, DrawnAnew()) << "the kept drawing is not stale";
    EXPECT_NE(shown, before) << "the change shows";
}

const ChangeCase kChanges[] = {
    {"ChildMoved", [](PlatformFadeLayer& t) { t.blue->SetX(60); }},
    {"ChildHidden", [](PlatformFadeLayer& t) { t.blue->SetVisible(false); }},
    {"ChildAlpha", [](PlatformFadeLayer& t) { t.blue->SetAlpha(0.3); }},
    {"ChildScaled", [](PlatformFadeLayer& t) { t.blue->SetScale(0.5); }},
    {"ChildRaised", [](PlatformFadeLayer& t) { t.group->AddChild(t.red); }},
    {"ChildRemoved", [](PlatformFadeLayer& t) { t.group->RemoveChild(t.blue); delete t.blue; }},
    {"ChildAdded",
     [](PlatformFadeLayer& t) {
         auto* more = new FilledRect(QSizeF(20, 20), Qt::black);
         more->SetPosition(140, 30);
         t.group->AddChild(more);
     }},
    {"GrandchildMoved", [](PlatformFadeLayer& t) { t.swatch->SetY(30); }},
    {"GrandchildRepaintsItself", [](PlatformFadeLayer& t) { t.swatch->Repaint(Qt::black); }},
    {"GroupMasked", [](PlatformFadeLayer& t) { t.group->SetMask(QRectF(0, 0, 30, 40)); }},
};
INSTANTIATE_TEST_SUITE_P(Changes, PlatformFadeLayerChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A tile gliding inside a fading group moves on screen frame by frame. Its layer would be drawn
// anew on every frame, so after a few the group is blended picture by picture instead, for the
// rest of that fade only.
TEST_F(PlatformFadeLayer, AGlideInsideAFadeMovesEveryFrame) {
    HalfFadedIn();
    Tweener::To(blue, P::X, 120, 0.2);
    QImage last = Screen();
    for (int frame = 0; frame < 12; ++frame) {
        Advance(16);
        const QImage now = Screen();
        EXPECT_NE(now, last) << "frame " << frame;
        last = now;
    }
    EXPECT_FALSE(group->DrawnAsLayer()) << "drawn anew on every frame: no layer";
    Advance(100);
    ExpectBlend(At(10 + 150, 10 + 20), Qt::blue, group->Alpha(), "at the glide's end");
    ExpectBlend(At(10 + 10, 10 + 20), Qt::red, group->Alpha(), "the red alone");
    Advance(500);
    ASSERT_DOUBLE_EQ(group->Alpha(), 1);
    Tweener::To(group, P::Alpha, 0, 1.0);
    Advance(300);
    EXPECT_TRUE(group->DrawnAsLayer()) << "the next fade has its layer again";
}

// On the day board: a language picked while the panel fades in shows its mark at once.
TEST(PlatformFadeLayerOnTheBoard, APickWhileThePanelFadesInShowsItsMark) {
    Harness h;
    h.Start();
    h.Address().Set("page02?animate=false&language=english&season=fall&autocorrect=true&audio=english");
    h.Advance(100);
    h.TapClip("newwidget/english");
    h.Advance(150);
    Clip* panel = h.Find("newwidget/panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->DrawnAsLayer()) << "half way through the panel's fade";
    const QImage before = h.Shot();
    h.TapClip("newwidget/panel/arabic");
    ASSERT_TRUE(h.Find("newwidget/panel/a3")->Visible()) << "the Arabic mark";
    const QImage shown = h.Shot();
    panel->SetFading(false);
    panel->SetFading(true);
    EXPECT_EQ(shown, h.Shot()) << "the shown layer is the one a new drawing makes";
    EXPECT_NE(shown, before) << "the mark moved";
    h.Advance(300);
    EXPECT_DOUBLE_EQ(panel->Alpha(), 1);
    EXPECT_FALSE(panel->DrawnAsLayer()) << "the layer goes with the fade";
}

}  // namespace
