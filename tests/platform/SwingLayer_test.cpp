#include "Harness.h"
#include "PaintWatch.h"
#include "Swatch.h"
#include "ViewedStage.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/FilledRect.h"
#include "platform/StageView.h"
#include "platform/SwingLayer.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QRegion>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A page on the app's view, shown in a window: a sky beneath, a case on it, a pendulum and a
// cap that swing together over the case, and a tile above them. What the window shows is read
// from its backing store, where only the changed pixels of each frame were painted.
class PlatformSwingLayer : public ViewedStage {
protected:
    void SetUp() override {
        ViewedStage::SetUp();
        page = new Clip(QStringLiteral("Page"));
        root->AddChild(page);
        sky = new FilledRect(QSizeF(kScreen), QColor(0x8F, 0xD3, 0xFF));
        page->AddChild(sky);
        box = new Swatch(Qt::white);
        box->SetPosition(60, 20);
        page->AddChild(box);
        pendulum = new Clip(Harness::Assets(), QStringLiteral("HorlogePendulum"));
        pendulum->SetPosition(kRestX, 20);
        page->AddChild(pendulum);
        cap = new Clip(Harness::Assets(), QStringLiteral("HorlogeCap"));
        cap->SetPosition(kRestX + 5, 60);
        page->AddChild(cap);
        tile = new FilledRect(QSizeF(20, 20), QColor(0xFF, 0x7A, 0x70));
        tile->SetPosition(150, 10);
        page->AddChild(tile);
        view->show();
        view->viewport()->installEventFilter(&watch);
    }
    void TearDown() override {
        view->viewport()->removeEventFilter(&watch);
        ViewedStage::TearDown();
    }

    // The layer over the two parts, with room for a swing of kSwing either side.
    SwingLayer* Take() {
        QRectF travel;
        for (const Clip* part : {pendulum, cap}) travel |= part->mapRectToParent(part->boundingRect());
        auto* layer = new SwingLayer({pendulum, cap}, travel.adjusted(-kSwing - 1, -1, kSwing + 1, 1));
        Shown();
        return layer;
    }
    void Swing(SwingLayer* layer, double offset) {
        pendulum->SetX(kRestX + offset);
        cap->SetX(kRestX + 5 + offset);
        layer->Changed();
    }

public:
    // What the window shows after Qt painted what changed.
    QImage Shown() {
        ProcessEvents();
        QPaintDevice* device = view->backingStore() ? view->backingStore()->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) {
            ADD_FAILURE() << "the window keeps no picture of its own";
            return QImage();
        }
        return static_cast<QImage*>(device)->copy(QRect(QPoint(), kScreen)).convertToFormat(QImage::Format_RGB32);
    }
    // The whole view drawn afresh, every item by Qt.
    QImage Fresh() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    bool Same() {
        const QImage shown = Shown();
        return shown == Fresh();
    }

    static constexpr double kRestX = 80;
    static constexpr int kSettleFrames = 3;
    static constexpr double kSwing = 5;

    PaintWatch watch;
    Clip* page = nullptr;
    FilledRect* sky = nullptr;
    Swatch* box = nullptr;
    Clip* pendulum = nullptr;
    Clip* cap = nullptr;
    FilledRect* tile = nullptr;
};

// A swing at a scale between whole pixels, one displayed frame at a time: every frame the
// window shows what a fresh drawing shows, a move within the same whole pixels paints nothing,
// and a paint reaches no further than the parts' box.
struct ScaleCase {
    const char* name;
    double scale;
};
class PlatformSwingLayerScales : public PlatformSwingLayer, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PlatformSwingLayerScales, ShowsWhatAFreshDrawingShowsAndPaintsOnlyNewPixels) {
    page->SetScale(GetParam().scale);
    SwingLayer* layer = Take();
    ASSERT_TRUE(layer->Holds());
    ASSERT_TRUE(layer->HoldsStill());
    const QRect box = view->mapFromScene(layer->mapRectToScene(layer->boundingRect())).boundingRect().adjusted(-1, -1, 1, 1);
    int still = 0, settled = 0;
    double phase = 0;
    for (int frame = 1; frame <= 80; ++frame) {
        // Qt tells the covers once that they are on, after the first paint: the picture is
        // drawn again then, and never after.
        if (frame == kSettleFrames) settled = layer->StillDrawings();
        const QImage before = Shown();
        watch.paints = 0;
        watch.drawn = QRegion();
        phase += 0.1;
        Swing(layer, kSwing * std::sin(phase));
        const QImage shown = Shown();
        const int paints = watch.paints;
        const QRect drawn = watch.drawn.boundingRect();
        ASSERT_TRUE(shown == Fresh()) << "frame " << frame;
        if (shown == before) {
            EXPECT_EQ(paints, 0) << "frame " << frame;
            ++still;
        }
        if (paints > 0 && frame >= kSettleFrames) {
            EXPECT_TRUE(box.contains(drawn)) << "frame " << frame;
        }
    }
    // A slow swing lands on the same pixels on some frames.
    EXPECT_GT(still, 0);
    EXPECT_LE(settled, 2);
    EXPECT_EQ(layer->StillDrawings(), settled);
}

const ScaleCase kScales[] = {{"one", 1.0}, {"between_pixels", 1.37}, {"double", 2.0}};
INSTANTIATE_TEST_SUITE_P(Scales, PlatformSwingLayerScales, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

// Parts apart from each other (the clock page's pendulum above its wide time card) are painted
// each in its own place: the space between them, inside the box round both, is never painted.
TEST_F(PlatformSwingLayer, PaintsEachPartWhereItIsAndNotTheSpaceBetweenParts) {
    for (const double scale : {1.0, 0.83}) {
        SCOPED_TRACE(scale);
        page->SetScale(scale);
        cap->SetPosition(kRestX + 45, 70);
        SwingLayer* layer = Take();
        ASSERT_TRUE(layer->HoldsStill());
        // Right of the pendulum's swing and above the cap's, inside the box round both.
        const QPoint between = view->mapFromScene(page->mapToScene(QPointF(kRestX + 24 + kSwing + 8, 40)));
        ASSERT_TRUE(view->mapFromScene(layer->mapRectToScene(layer->boundingRect())).boundingRect().contains(between));
        int painted = 0;
        for (int frame = 1; frame <= 40; ++frame) {
            Shown();
            watch.Clear();
            Swing(layer, kSwing * std::sin(0.15 * frame));
            const QImage shown = Shown();
            // Read before a fresh drawing, which paints the whole view.
            const QRegion drawn = watch.drawn;
            ASSERT_TRUE(shown == Fresh()) << "frame " << frame;
            if (drawn.isEmpty()) continue;
            ++painted;
            EXPECT_FALSE(drawn.contains(between)) << "frame " << frame;
        }
        EXPECT_GT(painted, 10);
        delete layer;
        cap->SetPosition(kRestX + 5, 60);
    }
}

// Changes beneath the parts, above them and to them while they swing: the window shows each one
// as a fresh drawing does.
struct ChangeCase {
    const char* name;
    std::function<void(PlatformSwingLayer&)> change;
    bool redrawsStill;
};

class PlatformSwingLayerChanges : public PlatformSwingLayer, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PlatformSwingLayerChanges, AreShownAsAFreshDrawingShowsThem) {
    SwingLayer* layer = Take();
    ASSERT_TRUE(layer->HoldsStill());
    for (double offset : {1.4, 0.2, -1.1}) {
        Swing(layer, offset);
        Shown();
    }
    const int settled = layer->StillDrawings();
    GetParam().change(*this);
    Swing(layer, 2.6);
    EXPECT_TRUE(Same());
    Swing(layer, -0.3);
    EXPECT_TRUE(Same());
    if (GetParam().redrawsStill) EXPECT_GT(layer->StillDrawings(), settled);
    else EXPECT_EQ(layer->StillDrawings(), settled);
}

const ChangeCase kChanges[] = {
    {"case_repainted", [](PlatformSwingLayer& t) { t.box->Repaint(Qt::yellow); }, true},
    {"case_moved", [](PlatformSwingLayer& t) { t.box->SetX(t.box->X() + 3); }, true},
    {"case_hidden", [](PlatformSwingLayer& t) { t.box->SetVisible(false); }, true},
    {"sibling_added_beneath",
     [](PlatformSwingLayer& t) {
         auto* spot = new FilledRect(QSizeF(10, 10), Qt::darkGreen);
         spot->SetPosition(78, 40);
         t.page->AddChild(spot);
         spot->stackBefore(t.pendulum);
     },
     true},
    {"tile_above_moved_over", [](PlatformSwingLayer& t) { t.tile->SetPosition(82, 35); }, false},
    {"pendulum_hidden", [](PlatformSwingLayer& t) { t.pendulum->SetVisible(false); }, false},
};
INSTANTIATE_TEST_SUITE_P(Changes, PlatformSwingLayerChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the layer cannot stand for Qt, it gives the parts or the picture back, and the window
// still shows what a fresh drawing shows.
TEST_F(PlatformSwingLayer, GivesThePartsBackWhenOneLeavesItsBoxOrHasItsAlphaSet) {
    SwingLayer* layer = Take();
    pendulum->SetX(kRestX + 3 * kSwing);
    layer->Changed();
    EXPECT_FALSE(layer->Holds());
    EXPECT_DOUBLE_EQ(pendulum->opacity(), 1);
    EXPECT_TRUE(Same());

    SwingLayer* second = Take();
    ASSERT_TRUE(second->Holds());
    cap->SetAlpha(0.5);
    second->Changed();
    EXPECT_FALSE(second->Holds());
    EXPECT_TRUE(Same());
}

TEST_F(PlatformSwingLayer, GivesUpThePictureOfWhatChangesOnEveryFrame) {
    SwingLayer* layer = Take();
    for (int frame = 1; frame <= 8; ++frame) {
        box->Repaint(frame % 2 ? Qt::yellow : Qt::white);
        Swing(layer, 0.9 * frame);
        Shown();
    }
    EXPECT_TRUE(Same());
    EXPECT_FALSE(layer->HoldsStill());
    EXPECT_TRUE(layer->Holds());
    EXPECT_LE(layer->StillDrawings(), 5);
    Swing(layer, -2.2);
    EXPECT_TRUE(Same());
}

TEST_F(PlatformSwingLayer, KeepsNoPictureOfWhatIsNotOpaque) {
    sky->SetVisible(false);
    SwingLayer* layer = Take();
    Swing(layer, 2.5);
    EXPECT_TRUE(Same());
    EXPECT_FALSE(layer->HoldsStill());
    EXPECT_TRUE(layer->Holds());
}

TEST_F(PlatformSwingLayer, LeavesPartsWithAnotherClipBetweenThemToQt) {
    auto* between = new FilledRect(QSizeF(10, 10), Qt::darkGreen);
    between->SetPosition(90, 45);
    page->AddChild(between);
    between->stackBefore(cap);
    const QList<QGraphicsItem*> order = page->childItems();
    ASSERT_EQ(order.indexOf(between), order.indexOf(pendulum) + 1);
    SwingLayer* layer = Take();
    EXPECT_FALSE(layer->Holds());
    EXPECT_DOUBLE_EQ(pendulum->opacity(), 1);
    Swing(layer, 2.5);
    EXPECT_TRUE(Same());
}

// The small clock's pendulum hangs in front of the clock's own art, which the layer cannot draw
// apart: it keeps no picture there, but still paints only where the pendulum's pixels change.
TEST_F(PlatformSwingLayer, OverItsParentsOwnArtPaintsOnlyWhereThePendulumsPixelsChange) {
    auto* clock = new Clip(Harness::Assets(), QStringLiteral("Horloge"));
    clock->SetPosition(20, 5);
    clock->SetScale(0.5);
    page->AddChild(clock);
    Clip* hanging = clock->Child(QStringLiteral("pendule"));
    ASSERT_NE(hanging, nullptr);
    const double rest = hanging->X();
    auto* layer = new SwingLayer({hanging}, hanging->mapRectToParent(hanging->boundingRect()).adjusted(-4, -1, 4, 1));
    Shown();
    ASSERT_TRUE(layer->Holds());
    int still = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        const QImage before = Shown();
        watch.paints = 0;
        hanging->SetX(rest + 3 * std::sin(0.1 * frame));
        layer->Changed();
        const QImage shown = Shown();
        const int paints = watch.paints;
        ASSERT_TRUE(shown == Fresh()) << "frame " << frame;
        if (shown == before) {
            EXPECT_EQ(paints, 0) << "frame " << frame;
            ++still;
        }
    }
    EXPECT_GT(still, 0);
    EXPECT_FALSE(layer->HoldsStill());
}

}  // namespace
