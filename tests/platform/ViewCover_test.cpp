#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/FilledRect.h"
#include "platform/SwingLayer.h"
#include "platform/VeilBackdrop.h"
#include "platform/Tweener.h"
#include "Harness.h"
#include "ViewedStage.h"

#include <QBackingStore>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A page's opaque background picture, small, on the white screen, inside a group, beside a tile.
class ViewCover : public ViewedStage {
protected:
    void SetUp() override {
        ViewedStage::SetUp();
        group = new Clip(QStringLiteral("Group"));
        root->AddChild(group);
        background = new Clip(Harness::Assets(), QStringLiteral("StageBackground"));
        background->SetScale(0.1);
        background->SetPosition(20, 10);
        group->AddChild(background);
        tile = new Clip(Harness::Assets(), QStringLiteral("SettingsLeafHerb"));
        tile->SetScale(0.5);
        tile->SetPosition(150, 20);
        group->AddChild(tile);
    }
    void TearDown() override {
        Tweener::KillTweensOf(group);
        ViewedStage::TearDown();
    }

    // The stage drawn straight into a picture, with no view and so no cover.
    QImage Drawn() {
        QImage image(kScreen, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHints(view->renderHints());
        stage->render(&p, QRectF(QPointF(), QSizeF(kScreen)), QRectF(QPointF(), QSizeF(kScreen)));
        return image;
    }

public:
    void Play(int frames) { Frames(frames); }
    Clip* group = nullptr;
    Clip* background = nullptr;
    Clip* tile = nullptr;
};

TEST_F(ViewCover, AnOpaquePictureCoversTheViewWhereItWasDrawn) {
    ASSERT_EQ(Screen(), Drawn());
    const QRegion cover = stage->Cover(view->viewport());
    ASSERT_FALSE(cover.isEmpty());
    EXPECT_EQ(cover.boundingRect(), QRect(20, 10, 102, 77));
}

// The background taken off and made anew as a page made again makes it, changed by `differ`.
void MakeAgain(ViewCover& t, const std::function<void(Clip&)>& differ) {
    t.group->RemoveChild(t.background);
    delete t.background;
    t.background = new Clip(Harness::Assets(), QStringLiteral("StageBackground"));
    t.background->SetScale(0.1);
    t.background->SetPosition(20, 10);
    differ(*t.background);
    t.group->AddChild(t.background);
}

// A page made again: the same picture, made anew in the same place, covers the view from its
// first paint on, and the view shows what the stage draws.
TEST_F(ViewCover, APictureMadeAgainWhereItStoodCoversTheViewFromItsFirstPaint) {
    ASSERT_EQ(Screen(), Drawn());
    const QRegion before = stage->Cover(view->viewport());
    ASSERT_FALSE(before.isEmpty());
    MakeAgain(*this, [](Clip&) {});
    EXPECT_EQ(stage->Cover(view->viewport()), before);
    EXPECT_EQ(Screen(), Drawn());
}

// A page in another place, whose picture was kept on an earlier visit at the size it is drawn
// at, covers the view from its first paint on, before it has drawn: the view's background is
// not filled beneath it. A page whose picture is not kept at its size, or not shown whole, is
// not foreseen; each is shown as the stage draws it.
TEST_F(ViewCover, APageWhosePictureIsKeptCoversTheViewFromItsFirstPaint) {
    ASSERT_EQ(Screen(), Drawn());
    const QRect landing(140, 60, 102, 77);  // the kept picture's size, where the page stands
    struct Case {
        const char* name;
        double scale, alpha;
        bool covers;
    };
    for (const Case& c : {Case{"kept", 0.1, 1, true}, Case{"at another size", 0.08, 1, false},
                          Case{"half shown", 0.1, 0.5, false}}) {
        auto* page = new Clip(Harness::Assets(), QStringLiteral("StageBackground"));
        page->SetScale(c.scale);
        page->SetPosition(landing.x(), landing.y());
        page->SetAlpha(c.alpha);
        root->AddChild(page);
        EXPECT_EQ(stage->Cover(view->viewport()).contains(landing), c.covers) << c.name;
        EXPECT_EQ(Screen(), Drawn()) << c.name;
        root->RemoveChild(page);
        delete page;
    }
}

// A veil fading over the page draws the page once into a picture of its own: the background
// picture covers that picture as it covers the view, and each frame shows what the stage draws.
TEST_F(ViewCover, APictureBeneathAFadingVeilStillCovers) {
    ASSERT_EQ(Screen(), Drawn());
    const QRegion before = stage->Cover(view->viewport());
    ASSERT_FALSE(before.isEmpty());
    auto* veil = new FilledRect(QSizeF(kScreen), Qt::black);
    veil->SetVeil(true);
    veil->SetAlpha(0);
    root->AddChild(veil);
    Tweener::To(veil, Tweener::Property::Alpha, 0.5, 0.5);
    Play(1);
    for (int frame = 0; frame < 4; ++frame) {
        Play(1);
        EXPECT_EQ(Screen(), Drawn()) << "frame " << frame;
        ASSERT_NE(stage->Backdrop(), nullptr);
        EXPECT_TRUE(stage->Backdrop()->Holds());
        EXPECT_EQ(stage->Cover(view->viewport()), before) << "frame " << frame;
    }
    EXPECT_EQ(stage->Backdrop()->Drawings(), 1);
    Tweener::KillTweensOf(veil);
}

// A pendulum swinging over the background, its still picture blitted beneath it: the background
// still covers the view there (the view's own fill beneath it is not drawn on every frame), and
// the window shows what the stage draws, frame by frame.
TEST_F(ViewCover, APictureBeneathASwingingPendulumStillCovers) {
    view->show();
    auto* pendulum = new Clip(Harness::Assets(), QStringLiteral("HorlogePendulum"));
    pendulum->SetPosition(60, 20);
    group->AddChild(pendulum);
    const QRectF travel = pendulum->mapRectToParent(pendulum->boundingRect()).adjusted(-6, -1, 6, 1);
    auto* layer = new SwingLayer({pendulum}, travel);
    ASSERT_EQ(Screen(), Drawn());
    ASSERT_TRUE(layer->HoldsStill());
    const QRegion before = stage->Cover(view->viewport());
    ASSERT_FALSE(before.isEmpty());
    const auto shown = [&] {
        ProcessEvents();
        const auto* device = static_cast<QImage*>(view->backingStore()->paintDevice());
        return device->copy(QRect(QPoint(), kScreen)).convertToFormat(QImage::Format_RGB32);
    };
    int stills = -1;
    for (const double offset : {1.5, 3.0, 4.5, 2.0, -1.0, -4.5, 0.0}) {
        pendulum->SetX(60 + offset);
        layer->Changed();
        Play(1);
        EXPECT_EQ(stage->Cover(view->viewport()), before) << "at " << offset;
        EXPECT_EQ(shown(), Drawn()) << "at " << offset;
        if (stills < 0) stills = layer->StillDrawings();
    }
    EXPECT_TRUE(layer->HoldsStill());
    EXPECT_EQ(layer->StillDrawings(), stills);
}

struct Change {
    const char* name;
    std::function<void(ViewCover&)> apply;
};

class ViewCoverAfter : public ViewCover, public testing::WithParamInterface<Change> {};

// Whatever becomes of the picture, the view shows what the stage draws: where it no longer
// covers, the view's own background is filled again.
TEST_P(ViewCoverAfter, TheViewShowsWhatTheStageDraws) {
    ASSERT_EQ(Screen(), Drawn());
    GetParam().apply(*this);
    view->viewport()->update();
    EXPECT_EQ(Screen(), Drawn());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ViewCoverAfter,
    testing::Values(Change{"NothingButATile", [](ViewCover& t) { t.tile->SetPosition(60.5, 30.25); }},
                    Change{"Moved", [](ViewCover& t) { t.background->SetPosition(35.5, 14.25); }},
                    Change{"ItsGroupMoved", [](ViewCover& t) { t.group->SetPosition(-30, 12); }},
                    Change{"Scaled", [](ViewCover& t) { t.background->SetScale(0.07); }},
                    Change{"Hidden", [](ViewCover& t) { t.background->SetVisible(false); }},
                    Change{"HalfShown", [](ViewCover& t) { t.background->SetAlpha(0.5); }},
                    Change{"Removed", [](ViewCover& t) { t.group->RemoveChild(t.background); delete t.background; }},
                    Change{"MadeAgainElsewhere",
                           [](ViewCover& t) { MakeAgain(t, [](Clip& c) { c.SetPosition(26.5, 10); }); }},
                    Change{"MadeAgainHidden", [](ViewCover& t) { MakeAgain(t, [](Clip& c) { c.SetVisible(false); }); }},
                    Change{"MadeAgainHalfShown", [](ViewCover& t) { MakeAgain(t, [](Clip& c) { c.SetAlpha(0.5); }); }},
                    Change{"Masked", [](ViewCover& t) { t.group->SetMask(QRectF(0, 0, 60, 40)); }},
                    Change{"InAFadingGroup",
                           [](ViewCover& t) {
                               Tweener::To(t.group, Tweener::Property::Alpha, 0, 1.0);
                               t.Play(10);
                               ASSERT_TRUE(t.group->DrawnAsLayer());
                           }}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
