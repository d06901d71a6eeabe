#include "Harness.h"
#include "app/AppRoot.h"
#include "Swatch.h"
#include "ViewedStage.h"
#include "platform/Clip.h"
#include "platform/FadeLayer.h"
#include "platform/FilledRect.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Tweener.h"
#include "platform/VeilBackdrop.h"

#include <QBackingStore>
#include <QImage>
#include <QGraphicsView>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

using P = Tweener::Property;

// What a shown view's window holds: the pixels that go to the screen.
QImage OnScreen(QWidget& view) {
    QCoreApplication::processEvents();
    QPaintDevice* device = view.window()->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image) return QImage();
    return static_cast<QImage*>(device)->copy(QRect(QPoint(), view.size())).convertToFormat(QImage::Format_RGB32);
}

// A page of a red tile and a swatch in a container, a black veil over the page with a blue
// dialog on it, and a green panel beside the page above everything, drawn by the app's view.
class PlatformVeilBackdrop : public ViewedStage {
protected:
    void SetUp() override {
        ViewedStage::SetUp();
        // A plain view of the same stage draws every item as Qt does, the covers letting it through.
        reference = std::make_unique<QGraphicsView>(stage.get());
        reference->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        reference->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        reference->setFrameShape(QFrame::NoFrame);
        reference->setRenderHints(view->renderHints());
        reference->setBackgroundBrush(Qt::white);
        reference->resize(kScreen);
        page = new Clip(QStringLiteral("Page"));
        root->AddChild(page);
        tile = new FilledRect(QSizeF(40, 40), Qt::red);
        tile->SetPosition(10, 10);
        page->AddChild(tile);
        inner = new Clip(QStringLiteral("Inner"));
        inner->SetPosition(100, 10);
        page->AddChild(inner);
        swatch = new Swatch(Qt::green);
        inner->AddChild(swatch);
        veil = new FilledRect(QSizeF(kScreen), Qt::black);
        veil->SetVeil(true);
        veil->SetAlpha(0);
        page->AddChild(veil);
        dialog = new FilledRect(QSizeF(40, 40), Qt::blue);
        dialog->SetPosition(60, 30);
        page->AddChild(dialog);
        panel = new FilledRect(QSizeF(30, 30), Qt::green);
        panel->SetPosition(170, 0);
        root->AddChild(panel);
        // Each view has drawn the stage once before the fades start.
        Screen();
        ItemByItem();
    }
    void TearDown() override {
        reference.reset();
        ViewedStage::TearDown();
    }

public:
    // The view drawing one part of the screen, as a frame of the app draws what changed.
    QImage Part(const QRegion& region, const QImage& under) {
        QImage image = under;
        ProcessEvents();
        // Qt puts the region's top-left corner at the target offset.
        view->viewport()->render(&image, region.boundingRect().topLeft(), region);
        return image;
    }
    // The view drawing the region over the frame before shows there what the whole frame shows.
    void ExpectPartShows(const QRegion& region, const QImage& before, const QImage& shown) {
        const QImage parts = Part(region, before);
        for (const QRect& r : region)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ASSERT_EQ(parts.pixel(x, y), shown.pixel(x, y)) << "at " << x << "," << y;
    }
    // The screen drawn item by item, as without a backdrop.
    QImage ItemByItem() {
        ProcessEvents();
        reference->resize(view->size());
        reference->setSceneRect(view->sceneRect());
        return reference->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The screen drawn item by item with no backdrop at all: no covers, no mark on the veil, no
    // layers above it (the backdrop is made again afterwards, with a new picture).
    QImage WithoutBackdrop(Clip* fading = nullptr) {
        if (!fading) fading = veil;
        stage->SetVeilFading(fading, false);
        const QImage image = ItemByItem();
        stage->SetVeilFading(fading, true);
        return image;
    }
    // Each of the next frames shows something other than the frame before.
    void ExpectEveryFrameMoves(int frames) {
        QImage last = Screen();
        for (int frame = 0; frame < frames; ++frame) {
            Advance(16);
            const QImage now = Screen();
            EXPECT_NE(now, last) << "frame " << frame;
            last = now;
        }
    }
    // On the window, eight frames of the veil's fade to half: each shows what drawing every item
    // shows, darker than the one before, and the page's picture is drawn once; then a part of
    // the window drawn again on its own. blendings: how many blends the frames made.
    void FadeOnTheWindow(Clip* fading, int& blendings) {
        view->show();
        ASSERT_FALSE(OnScreen(*view).isNull());
        Tweener::To(fading, P::Alpha, 0.5, 0.5);
        Advance(16);
        QImage last;
        for (int frame = 0; frame < 8; ++frame) {
            Advance(16);
            ASSERT_NE(Backdrop(), nullptr) << "frame " << frame;
            const QImage shown = OnScreen(*view);
            EXPECT_EQ(shown, ItemByItem()) << "frame " << frame;
            EXPECT_NE(shown, last) << "the veil darkens, frame " << frame;
            last = shown;
        }
        blendings = Backdrop()->Blendings();
        EXPECT_EQ(Backdrop()->Drawings(), 1);
        view->viewport()->update(QRect(30, 20, 50, 40));
        EXPECT_EQ(OnScreen(*view), ItemByItem()) << "a part";
    }
    VeilBackdrop* Backdrop() { return stage->Backdrop(); }
    int Drawings() { return Backdrop() ? Backdrop()->Drawings() : -1; }
    // Half way through the veil's half-second fade to half strength.
    void HalfVeiled() {
        Tweener::To(veil, P::Alpha, 0.5, 0.5);
        Advance(250);
    }

    std::unique_ptr<QGraphicsView> reference;
    Clip* page = nullptr;
    FilledRect* tile = nullptr;
    Clip* inner = nullptr;
    Swatch* swatch = nullptr;
    FilledRect* veil = nullptr;
    FilledRect* dialog = nullptr;
    FilledRect* panel = nullptr;
};

// The backdrop exists only while a tween takes the veil's alpha; the clips read as ever.
TEST_F(PlatformVeilBackdrop, TheBackdropLivesOnlyWhileTheVeilFades) {
    Screen();
    EXPECT_EQ(Backdrop(), nullptr) << "a veil at rest";
    HalfVeiled();
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_EQ(Backdrop()->Veil(), veil);
    Screen();
    EXPECT_TRUE(Backdrop()->Holds());
    EXPECT_NE(tile->graphicsEffect(), nullptr) << "the page beneath is covered";
    EXPECT_EQ(dialog->graphicsEffect(), nullptr) << "the dialog above is drawn as ever";
    EXPECT_NEAR(veil->Alpha(), 0.25, 0.05);
    EXPECT_DOUBLE_EQ(tile->Alpha(), 1);
    EXPECT_TRUE(tile->Visible());
    EXPECT_EQ(stage->Dispatcher().HitTest(QPointF(20, 20)), veil) << "a press lands on the veil";
    EXPECT_EQ(stage->Dispatcher().HitTest(QPointF(70, 40)), dialog);
    Advance(300);
    EXPECT_DOUBLE_EQ(veil->Alpha(), 0.5);
    EXPECT_EQ(Backdrop(), nullptr) << "dropped with its picture when the fade ends";
    EXPECT_EQ(tile->graphicsEffect(), nullptr);
    EXPECT_EQ(inner->graphicsEffect(), nullptr);
    Tweener::To(veil, P::Alpha, 0, 0.5);
    Advance(200);
    EXPECT_NE(Backdrop(), nullptr) << "fading out as well";
    Tweener::KillTweensOf(veil);
    EXPECT_EQ(Backdrop(), nullptr) << "a stopped fade";
}

// Only a clip marked as a veil has a backdrop.
TEST_F(PlatformVeilBackdrop, AClipThatIsNoVeilFadesAsEver) {
    veil->SetVeil(false);
    HalfVeiled();
    EXPECT_EQ(Backdrop(), nullptr);
    EXPECT_EQ(tile->graphicsEffect(), nullptr);
}

// The page beneath is drawn once; each frame of the fade blits it and draws the veil and the
// dialog, exactly as drawing every item would, whole or a part at a time.
TEST_F(PlatformVeilBackdrop, ThePageIsDrawnOnceAndEachFrameShowsWhatItemsWould) {
    HalfVeiled();
    QImage last = Screen();
    EXPECT_EQ(Drawings(), 1);
    for (int frame = 0; frame < 4; ++frame) {
        Advance(16);
        const QImage now = Screen();
        EXPECT_NE(now, last) << "the veil darkens, frame " << frame;
        EXPECT_EQ(now, ItemByItem()) << "frame " << frame;
        last = Screen();
    }
    EXPECT_EQ(Drawings(), 1);
    const QImage whole = Screen();
    Advance(16);
    const QImage next = Screen();
    const int drawings = Drawings();
    ExpectPartShows(QRegion(0, 0, 60, 50) + QRegion(150, 40, 40, 40), whole, next);
    EXPECT_EQ(Drawings(), drawings) << "a part of the screen blits the picture too";
}

// The frame that draws the picture draws the page beneath once, into the picture alone; the
// veil puts the picture on the screen before it is drawn itself.
TEST_F(PlatformVeilBackdrop, TheFrameThatDrawsThePictureDrawsThePageOnce) {
    Tweener::To(veil, P::Alpha, 0.5, 0.5);
    Advance(100);
    swatch->paints = 0;
    const QImage first = Screen();
    EXPECT_EQ(Drawings(), 1);
    EXPECT_EQ(swatch->paints, 1) << "into the picture, not onto the screen as well";
    EXPECT_EQ(first, WithoutBackdrop());
    Screen();
    swatch->paints = 0;
    Advance(16);
    Screen();
    EXPECT_EQ(swatch->paints, 0) << "the next frame blits the picture";
}

// A veil off the screen repaints nothing there as it fades: it keeps no picture, and the page
// still shows, drawn as ever.
TEST_F(PlatformVeilBackdrop, AVeilOffTheScreenStillShowsThePageBeneath) {
    veil->SetX(kScreen.width() + 20);
    Tweener::To(veil, P::Alpha, 0.5, 0.5);
    Advance(100);
    const QImage shown = Screen();
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_FALSE(Backdrop()->Holds());
    EXPECT_EQ(Drawings(), 0);
    EXPECT_EQ(shown, WithoutBackdrop());
    EXPECT_EQ(shown.pixel(20, 20), QColor(Qt::red).rgb()) << "the tile beneath";
}

// A panel fading in over part of the page, below the card of the widget it belongs to (a parent
// with art of its own), with a clip beside the panel moving on every frame as a pendulum does.
class PlatformVeilBackdropPanel : public PlatformVeilBackdrop {
protected:
    void SetUp() override {
        PlatformVeilBackdrop::SetUp();
        swinging = new FilledRect(QSizeF(10, 10), Qt::darkYellow);
        swinging->SetPosition(150, 70);
        page->AddChild(swinging);
        card = new FilledRect(QSizeF(60, 20), Qt::cyan);
        card->SetPosition(130, 5);
        page->AddChild(card);
        label = new Swatch(Qt::magenta);
        card->AddChild(label);
        fading = new Clip(QStringLiteral("Panel"));
        fading->SetPosition(-120, 25);
        card->AddChild(fading);
        fading->AddChild(new FilledRect(QSizeF(100, 50), Qt::white, 0.8));
        auto* button = new FilledRect(QSizeF(20, 20), Qt::blue);
        button->SetPosition(70, 20);
        fading->AddChild(button);
        fading->SetVeil(true);
        fading->SetAlpha(0);
        Screen();
        ItemByItem();
    }
    VeilBackdrop* PanelBackdrop() {
        VeilBackdrop* b = Backdrop();
        return b && b->Veil() == fading ? b : nullptr;
    }

public:
    FilledRect* swinging = nullptr;
    FilledRect* card = nullptr;
    Swatch* label = nullptr;
    Clip* fading = nullptr;
};

// The page beneath the panel's box is drawn once for the whole fade; the clip moving beside the
// panel is drawn as ever and shows on every frame; every frame, and every part of one, shows
// what drawing every item shows.
TEST_F(PlatformVeilBackdropPanel, ThePageBeneathThePanelIsDrawnOnceWhileAClipBesideItMoves) {
    Tweener::To(fading, P::Alpha, 1, 0.3);
    QImage last = Screen();
    for (int frame = 0; frame < 10; ++frame) {
        swinging->SetX(frame % 2 ? 150 : 152);
        Advance(16);
        const QImage now = Screen();
        ASSERT_NE(PanelBackdrop(), nullptr) << "frame " << frame;
        EXPECT_NE(now, last) << "frame " << frame;
        EXPECT_EQ(now, ItemByItem()) << "frame " << frame;
        last = now;
    }
    VeilBackdrop* backdrop = PanelBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(backdrop->Refused());
    EXPECT_EQ(backdrop->Drawings(), 1) << "the clip beside the panel leaves the picture as it is";
    EXPECT_NE(tile->graphicsEffect(), nullptr) << "the tile beneath the panel is covered";
    EXPECT_EQ(swinging->graphicsEffect(), nullptr) << "the clip beside the panel is not";
    EXPECT_EQ(label->graphicsEffect(), nullptr) << "the card's own children are drawn as ever";
    EXPECT_TRUE(fading->DrawnAsLayer());
    // A part of the screen reaching from the panel's box to the moving clip, and one inside the box.
    const QImage whole = Screen();
    swinging->SetX(154);
    Advance(16);
    const QImage next = Screen();
    for (const QRegion& region : {QRegion(90, 40, 70, 45), QRegion(20, 35, 30, 30)}) ExpectPartShows(region, whole, next);
    EXPECT_EQ(next, WithoutBackdrop(fading));
    Advance(300);
    EXPECT_EQ(Backdrop(), nullptr) << "dropped when the fade ends";
    EXPECT_EQ(tile->graphicsEffect(), nullptr);
    EXPECT_EQ(Screen(), ItemByItem());
}

// On the window, the fade draws nothing again beside the panel's box when it starts or ends:
// a clip there is not painted for it.
TEST_F(PlatformVeilBackdropPanel, NothingBesideThePanelIsDrawnAgainForItsFade) {
    auto* beside = new Swatch(Qt::darkGreen);
    beside->SetPosition(170, 75);
    root->AddChild(beside);
    view->show();
    ASSERT_FALSE(OnScreen(*view).isNull());
    beside->paints = 0;
    Tweener::To(fading, P::Alpha, 1, 0.3);
    bool faded = false;
    for (int frame = 0; frame < 25; ++frame) {
        Advance(16);
        faded = faded || PanelBackdrop();
        OnScreen(*view);
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(Backdrop(), nullptr) << "the fade is over";
    EXPECT_EQ(beside->paints, 0);
    EXPECT_EQ(OnScreen(*view), ItemByItem());
}

// Something beneath that changes inside the panel's box shows at once, and the card of the
// widget changing shows as well.
TEST_F(PlatformVeilBackdropPanel, AChangeBeneathThePanelOrOnTheCardShowsAtOnce) {
    Tweener::To(fading, P::Alpha, 1, 0.3);
    Advance(100);
    Screen();
    ASSERT_NE(PanelBackdrop(), nullptr);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the tile beneath moves", [&] { tile->SetX(14); }},
        {"the card's label repaints itself", [&] { label->Repaint(Qt::black); }},
        {"the card moves", [&] { card->SetX(126); }},
    };
    for (const auto& [what, change] : changes) {
        const QImage before = Screen();
        change();
        const QImage shown = Screen();
        EXPECT_NE(shown, before) << what;
        EXPECT_EQ(shown, ItemByItem()) << what;
    }
    ASSERT_NE(PanelBackdrop(), nullptr);
    EXPECT_FALSE(PanelBackdrop()->Refused());
}

// On the window itself, the panel's layer is blended over the page's picture in one pass on
// every frame after the first; where something is drawn between the two (the card's label
// reaching into the panel's box), the label is drawn as ever and the layer blended over it.
// Every frame shows what drawing every item shows, a change inside the panel included.
struct PanelBlendCase {
    const char* name;
    QPointF label;
};
void PrintTo(const PanelBlendCase& c, std::ostream* os) { *os << c.name; }

class PlatformVeilBackdropPanelBlends : public PlatformVeilBackdropPanel, public ::testing::WithParamInterface<PanelBlendCase> {};

TEST_P(PlatformVeilBackdropPanelBlends, EveryFrameOnTheWindowShowsWhatItemsWould) {
    label->SetPosition(GetParam().label.x(), GetParam().label.y());
    auto* button = new Swatch(Qt::blue);
    button->SetPosition(20, 10);
    fading->AddChild(button);
    view->show();
    ASSERT_FALSE(OnScreen(*view).isNull());
    Tweener::To(fading, P::Alpha, 1, 0.3);
    QImage last;
    int blendings = 0;
    for (int frame = 0; frame < 12; ++frame) {
        swinging->SetX(frame % 2 ? 150 : 152);
        // A button inside the panel lights up half way: its layer is drawn again.
        if (frame == 6) button->Repaint(Qt::red);
        Advance(16);
        const QImage shown = OnScreen(*view);
        ASSERT_NE(PanelBackdrop(), nullptr) << "frame " << frame;
        EXPECT_EQ(shown, ItemByItem()) << "frame " << frame;
        EXPECT_NE(shown, last) << "the panel shows more, frame " << frame;
        last = shown;
        blendings = PanelBackdrop()->Blendings();
    }
    // Every frame after the first, but perhaps the one that draws the layer again.
    EXPECT_GE(blendings, 10);
    ASSERT_TRUE(fading->DrawnAsLayer());
    EXPECT_EQ(static_cast<FadeLayer*>(fading->graphicsEffect())->Drawings(), 2);
    EXPECT_EQ(PanelBackdrop()->Drawings(), 1);
    // A part of the window across the panel's edge drawn again on its own.
    view->viewport()->update(QRect(30, 20, 50, 40));
    EXPECT_EQ(OnScreen(*view), ItemByItem()) << "a part";
}

const PanelBlendCase kPanelBlends[] = {
    {"LabelBesideThePanel", QPointF(0, 0)},
    {"LabelReachingIntoThePanel", QPointF(-110, 15)},
};
INSTANTIATE_TEST_SUITE_P(PanelBlends, PlatformVeilBackdropPanelBlends, ::testing::ValuesIn(kPanelBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// A veil drawn as one blit of its picture, as the library's clips draw their frames: black with
// half-covered edges, as a fill at a fraction of a pixel draws.
class PictureVeil : public Clip {
public:
    explicit PictureVeil(QSize size) : Clip(QStringLiteral("PictureVeil")) {
        setFlag(QGraphicsItem::ItemHasNoContents, false);
        SetOwnBounds(QRectF(QPointF(), QSizeF(size)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        for (int y = 0; y < size.height(); ++y) {
            image.setPixel(0, y, qPremultiply(qRgba(0, 0, 0, 90)));
            image.setPixel(size.width() - 1, y, qPremultiply(qRgba(0, 0, 0, 200)));
        }
        picture_ = QPixmap::fromImage(image);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { painter->drawPixmap(QPointF(), picture_); }

private:
    QPixmap picture_;
};

// On the window itself, the veil's blit is blended over the page's picture straight into the
// window's pixels, one pass for both, wherever that draws what Qt's blit draws; a veil that Qt
// would draw otherwise is drawn as ever. Every frame of the fade shows what drawing every item
// shows.
struct BlendCase {
    const char* name;
    std::function<void(PlatformVeilBackdrop&, Clip& veil)> place;
    bool blended;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class PlatformVeilBackdropBlends : public PlatformVeilBackdrop, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PlatformVeilBackdropBlends, EveryFrameOnTheWindowShowsWhatItemsWould) {
    page->RemoveChild(veil);
    delete veil;
    veil = nullptr;
    auto* picture = new PictureVeil(kScreen);
    picture->setParentItem(page);
    picture->stackBefore(dialog);
    GetParam().place(*this, *picture);
    picture->SetVeil(true);
    picture->SetAlpha(0);
    int blendings = 0;
    FadeOnTheWindow(picture, blendings);
    // Every frame, the one that draws the page's picture as well.
    EXPECT_EQ(blendings, GetParam().blended ? 8 : 0);
}

const BlendCase kBlends[] = {
    {"AtWholePixels", [](PlatformVeilBackdrop&, Clip&) {}, true},
    {"HalfOffTheWindow", [](PlatformVeilBackdrop&, Clip& v) { v.SetPosition(-90, 40); }, true},
    {"AtAFractionOfAPixel", [](PlatformVeilBackdrop&, Clip& v) { v.SetX(0.4); }, false},
    {"Scaled", [](PlatformVeilBackdrop&, Clip& v) { v.SetScale(0.75); }, false},
    {"WithAChildShown",
     [](PlatformVeilBackdrop&, Clip& v) {
         auto* mark = new FilledRect(QSizeF(10, 10), Qt::yellow);
         mark->SetPosition(150, 80);
         v.AddChild(mark);
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(Blends, PlatformVeilBackdropBlends, ::testing::ValuesIn(kBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// A veil that is a fill of one colour is blended over the page's picture in one pass as well,
// the edges of an opaque fill at a fraction of a pixel as Qt covers them; those of a fill that
// lets the page show through are drawn by Qt as ever, over the picture. A turned fill is drawn
// as ever. Every frame of the fade shows what drawing every item shows.
struct FillCase {
    const char* name;
    std::function<void(FilledRect& veil)> place;
    bool blended;
    // A fill's own opacity: a white that lets the page show through.
    double fillOpacity = 1;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class PlatformVeilBackdropFills : public PlatformVeilBackdrop, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PlatformVeilBackdropFills, EveryFrameOnTheWindowShowsWhatItemsWould) {
    if (GetParam().fillOpacity < 1) {
        page->RemoveChild(veil);
        delete veil;
        veil = new FilledRect(QSizeF(kScreen), Qt::white, GetParam().fillOpacity);
        veil->setParentItem(page);
        veil->stackBefore(dialog);
        veil->SetVeil(true);
        veil->SetAlpha(0);
    }
    GetParam().place(*veil);
    int blendings = 0;
    FadeOnTheWindow(veil, blendings);
    if (GetParam().blended) EXPECT_GE(blendings, 8);
    else EXPECT_EQ(blendings, 0);
}

const FillCase kFills[] = {
    {"AtWholePixels", [](FilledRect&) {}, true},
    {"AtAFractionOfAPixel", [](FilledRect& v) { v.SetPosition(3.4, 2.7); v.SetSize(QSizeF(150.3, 80.6)); }, true},
    {"Scaled", [](FilledRect& v) { v.SetScale(0.7); }, true},
    {"HalfSeenThrough", [](FilledRect&) {}, true, 0.8},
    {"HalfSeenThroughAtAFractionOfAPixel", [](FilledRect& v) { v.SetPosition(3.4, 2.7); v.SetSize(QSizeF(150.3, 80.6)); }, true, 0.8},
    {"ScaledAtAFractionOfAPixel", [](FilledRect& v) { v.SetPosition(0.6, 1.3); v.SetScale(0.83); }, true},
    {"Turned", [](FilledRect& v) { v.setRotation(10); }, false},
};
INSTANTIATE_TEST_SUITE_P(Fills, PlatformVeilBackdropFills, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

// A group above the veil and within its box (a dialog with its buttons) is drawn once into a
// layer for the fade: every frame shows what drawing its clips one by one shows, a change
// inside it shows at once, and the layer goes when the fade ends. A group reaching beyond the
// veil's box, or one that changes on frame after frame, is drawn as ever.
class PlatformVeilBackdropAbove : public PlatformVeilBackdrop {
protected:
    void SetUp() override {
        PlatformVeilBackdrop::SetUp();
        card = new Clip(QStringLiteral("Card"));
        card->SetPosition(20, 55);
        page->AddChild(card);
        auto* face = new FilledRect(QSizeF(60, 30), Qt::white);
        card->AddChild(face);
        button = new FilledRect(QSizeF(20, 20), QColor(0, 128, 0), 0.5);
        button->SetPosition(35, 5);
        card->AddChild(button);
        badge = new Swatch(Qt::yellow);
        badge->SetPosition(5, 5);
        card->AddChild(badge);
        // Clear of the card, whose middle is then the layer's alone.
        dialog->SetPosition(60, 2);
        // Stands half beyond the screen, and so beyond the veil.
        wide = new Clip(QStringLiteral("Wide"));
        wide->SetPosition(150, 60);
        wide->AddChild(new FilledRect(QSizeF(80, 20), Qt::cyan));
        root->AddChild(wide);
        Screen();
    }
    FadeLayer* Layer() { return dynamic_cast<FadeLayer*>(card->graphicsEffect()); }

public:
    Clip* card = nullptr;
    FilledRect* button = nullptr;
    Swatch* badge = nullptr;
    Clip* wide = nullptr;
};

TEST_F(PlatformVeilBackdropAbove, AGroupAboveTheVeilIsDrawnOnceAsALayer) {
    Tweener::To(veil, P::Alpha, 0.5, 0.5);
    Advance(50);
    for (int frame = 0; frame < 4; ++frame) {
        Advance(16);
        ASSERT_NE(Backdrop(), nullptr);
        EXPECT_EQ(Screen(), WithoutBackdrop()) << "frame " << frame;
    }
    Screen();
    ASSERT_NE(Layer(), nullptr);
    EXPECT_EQ(Backdrop()->Layered(), QList<QGraphicsItem*>{card});
    EXPECT_EQ(wide->graphicsEffect(), nullptr) << "beyond the veil's box";
    EXPECT_EQ(dialog->graphicsEffect(), nullptr) << "a picture alone";
    const int drawings = Layer()->Drawings();
    badge->paints = 0;
    for (int frame = 0; frame < 3; ++frame) {
        Advance(16);
        Screen();
    }
    EXPECT_EQ(Layer()->Drawings(), drawings) << "each frame blends the layer";
    EXPECT_EQ(badge->paints, 0);
    const QImage before = Screen();
    badge->Repaint(Qt::magenta);
    const QImage shown = Screen();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, WithoutBackdrop()) << "the change inside the layer shows at once";
    Advance(500);
    EXPECT_EQ(Backdrop(), nullptr);
    EXPECT_EQ(card->graphicsEffect(), nullptr) << "the layer goes with the fade";
    EXPECT_EQ(Screen(), ItemByItem());
}

// On the window itself the frames keep the layer's opaque middle as it stands, until anything
// there changes: a clip inside the layer repainting itself, the card moving, another clip
// above the veil coming over it. Every frame shows what drawing every item shows.
TEST_F(PlatformVeilBackdropAbove, TheWindowKeepsTheLayersMiddleUntilSomethingThereChanges) {
    view->show();
    ASSERT_FALSE(OnScreen(*view).isNull());
    Tweener::To(veil, P::Alpha, 0.5, 0.5);
    Advance(50);
    for (int frame = 0; frame < 4; ++frame) {
        Advance(16);
        ASSERT_NE(Backdrop(), nullptr);
        EXPECT_EQ(OnScreen(*view), ItemByItem()) << "frame " << frame;
    }
    EXPECT_GE(Backdrop()->Keepings(), 2);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a clip inside the layer repaints itself", [&] { badge->Repaint(Qt::magenta); }},
        {"the card moves", [&] { card->SetX(24); }},
        {"the panel above everything comes over the card", [&] { panel->SetPosition(30, 58); }},
        {"and moves there", [&] { panel->SetPosition(34, 60); }},
    };
    for (const auto& [what, change] : changes) {
        const QImage before = OnScreen(*view);
        change();
        Advance(16);
        const QImage shown = OnScreen(*view);
        EXPECT_NE(shown, before) << what;
        EXPECT_EQ(shown, ItemByItem()) << what;
    }
    const int keepings = Backdrop()->Keepings();
    Advance(16);
    EXPECT_EQ(OnScreen(*view), ItemByItem());
    EXPECT_EQ(Backdrop()->Keepings(), keepings) << "nothing is kept while another clip lies over the middle";
}

TEST_F(PlatformVeilBackdropAbove, AGroupAboveThatChangesEveryFrameIsDrawnAsEver) {
    Tweener::To(veil, P::Alpha, 0.5, 0.5);
    Advance(50);
    Screen();
    ASSERT_NE(Backdrop(), nullptr);
    ASSERT_NE(Layer(), nullptr);
    Tweener::To(button, P::X, 0, 0.3);
    ExpectEveryFrameMoves(8);
    EXPECT_EQ(card->graphicsEffect(), nullptr);
    EXPECT_TRUE(Backdrop()->Layered().isEmpty());
    EXPECT_EQ(Screen(), WithoutBackdrop());
}

// Whatever changes beneath the veil mid-fade shows on the next frame, exactly as drawing every
// item shows it: the picture is never stale.
struct ChangeCase {
    const char* name;
    std::function<void(PlatformVeilBackdrop&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PlatformVeilBackdropChanges : public PlatformVeilBackdrop, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PlatformVeilBackdropChanges, AChangeBeneathShowsAtOnce) {
    HalfVeiled();
    const QImage before = Screen();
    ASSERT_EQ(Drawings(), 1);
    GetParam().change(*this);
    const QImage shown = Screen();
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_FALSE(Backdrop()->Refused());
    EXPECT_EQ(shown, ItemByItem()) << "the picture is not stale";
    EXPECT_NE(shown, before) << "the change shows";
}

const ChangeCase kChanges[] = {
    {"TileMoved", [](PlatformVeilBackdrop& t) { t.tile->SetX(20); }},
    {"TileHidden", [](PlatformVeilBackdrop& t) { t.tile->SetVisible(false); }},
    {"TileAlpha", [](PlatformVeilBackdrop& t) { t.tile->SetAlpha(0.3); }},
    {"TileRemoved", [](PlatformVeilBackdrop& t) { t.page->RemoveChild(t.tile); delete t.tile; }},
    {"GrandchildRepaintsItself", [](PlatformVeilBackdrop& t) { t.swatch->Repaint(Qt::black); }},
    {"GrandchildMoved", [](PlatformVeilBackdrop& t) { t.swatch->SetY(40); }},
    {"GroupAddedBeneath",
     [](PlatformVeilBackdrop& t) {
         auto* more = new FilledRect(QSizeF(20, 20), Qt::magenta);
         more->SetPosition(5, 60);
         more->setParentItem(t.page);
         more->stackBefore(t.veil);
     }},
    {"VeilRaisedOverTheDialog", [](PlatformVeilBackdrop& t) { t.page->AddChild(t.veil); }},
    {"PageMoved", [](PlatformVeilBackdrop& t) { t.page->SetX(8); }},
    {"ScreenResized", [](PlatformVeilBackdrop& t) { t.view->resize(180, 90); }},
};
INSTANTIATE_TEST_SUITE_P(Changes, PlatformVeilBackdropChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// What lies above the veil (a note typed on the dialog, a panel beside the page) is drawn every
// frame over the picture: its changes show at once.
TEST_F(PlatformVeilBackdrop, AChangeAboveTheVeilShowsOverThePicture) {
    auto* note = new Swatch(Qt::yellow);
    note->SetPosition(65, 35);
    page->AddChild(note);
    HalfVeiled();
    const QImage before = Screen();
    panel->SetY(20);
    EXPECT_EQ(Screen(), ItemByItem());
    EXPECT_EQ(Drawings(), 1) << "a move above the veil keeps the picture";
    note->Repaint(Qt::cyan);
    const QImage shown = Screen();
    EXPECT_EQ(shown, ItemByItem());
    EXPECT_NE(shown, before);
}

// A pendulum beneath the veil changes the page on every frame: after a few drawings the page
// is drawn item by item for the rest of that fade, and every frame still shows it moving.
TEST_F(PlatformVeilBackdrop, APageThatChangesEveryFrameIsDrawnItemByItem) {
    HalfVeiled();
    Tweener::To(tile, P::X, 60, 0.2);
    ExpectEveryFrameMoves(8);
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_TRUE(Backdrop()->Refused());
    EXPECT_EQ(tile->graphicsEffect(), nullptr) << "no covers left";
    EXPECT_EQ(Screen(), ItemByItem());
}

// A page beneath that changes on every other frame (a pendulum that lands on new pixels only
// that often) is drawn item by item after a few drawings, not drawn whole again and again; one
// that changes now and then keeps its picture, drawn again for each change. Every frame shows
// the page as it stands.
TEST_F(PlatformVeilBackdrop, APageThatChangesOftenIsDrawnItemByItemAndNowAndThenKeepsItsPicture) {
    struct Case {
        const char* name;
        int every;  // frames between changes
        bool refused;
    };
    for (const Case& c : {Case{"every other frame", 2, true}, Case{"now and then", 11, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        HalfVeiled();
        // The rest of the fade: 15 frames.
        for (int frame = 0; frame < 15; ++frame) {
            if (frame % c.every == 0) tile->SetX(tile->X() + 1);
            Advance(16);
            EXPECT_EQ(Screen(), ItemByItem()) << "frame " << frame;
        }
        ASSERT_NE(Backdrop(), nullptr);
        EXPECT_EQ(Backdrop()->Refused(), c.refused);
        if (c.refused) EXPECT_LE(Drawings(), 4) << "given up after a few drawings";
        else EXPECT_GE(Drawings(), 2) << "drawn again for a change";
    }
}

// A fading group beneath (a panel fading out under the dialog) cannot be covered: no backdrop.
TEST_F(PlatformVeilBackdrop, AFadingGroupBeneathIsDrawnAsEver) {
    inner->SetAlpha(1);
    Tweener::To(inner, P::Alpha, 0, 1.0);
    HalfVeiled();
    const QImage shown = Screen();
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_TRUE(Backdrop()->Refused());
    EXPECT_TRUE(inner->DrawnAsLayer()) << "the group keeps its own layer";
    EXPECT_EQ(shown, ItemByItem());
}

// A veil taken off the stage mid-fade (its page closed) takes its backdrop and covers along.
TEST_F(PlatformVeilBackdrop, AVeilTakenOffTheStageDropsItsBackdrop) {
    HalfVeiled();
    Screen();
    page->RemoveChild(veil);
    Screen();
    EXPECT_EQ(Backdrop(), nullptr);
    EXPECT_EQ(tile->graphicsEffect(), nullptr);
    delete veil;
    Advance(300);
}

// A view set up as the app's, but drawing every item as Qt does (covers let it through).
std::unique_ptr<QGraphicsView> PlainView(QGraphicsScene& scene, const QGraphicsView& like) {
    auto view = std::make_unique<QGraphicsView>(&scene);
    view->setAlignment(like.alignment());
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHints(like.renderHints());
    view->setBackgroundBrush(like.backgroundBrush());
    view->setSceneRect(like.sceneRect());
    view->resize(like.size());
    return view;
}

QImage Grab(QGraphicsView& view) {
    QCoreApplication::processEvents();
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The app's dialogs over a veil, opened by taps on their pages at a tablet's size: the page
// beneath is drawn once for the whole fade, every frame shows what drawing every item shows,
// and the picture goes when the fade ends.
struct DialogCase {
    const char* name;
    const char* address;
    std::function<void(Harness&)> open;
    const char* veil;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// The app at a tablet's size, on the dialog's page, drawn by the app's view and by a plain one;
// the dialog has just been opened.
class PlatformVeilBackdropDialogs : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override {
        Harness::Options options;
        options.screen = QSize(1280, 800);
        app = std::make_unique<Harness>(options);
        app->Start();
        app->Address().Set(GetParam().address);
        app->Advance(100);
        view = std::make_unique<StageView>(app->StageScene(), app->ScreenSurface());
        view->resize(options.screen);
        plain = PlainView(app->StageScene(), *view);
        Grab(*view);
        Grab(*plain);
        GetParam().open(*app);
        veil = app->Find(GetParam().veil);
        ASSERT_NE(veil, nullptr);
    }

    std::unique_ptr<Harness> app;
    std::unique_ptr<StageView> view;
    std::unique_ptr<QGraphicsView> plain;
    Clip* veil = nullptr;
};

TEST_P(PlatformVeilBackdropDialogs, EveryFrameOfTheFadeShowsThePageBeneath) {
    Harness& h = *app;
    QImage last;
    for (int frame = 0; frame < 6; ++frame) {
        h.Advance(16);
        VeilBackdrop* backdrop = h.StageScene().Backdrop();
        ASSERT_NE(backdrop, nullptr) << "frame " << frame;
        EXPECT_EQ(backdrop->Veil(), veil);
        const QImage now = Grab(*view);
        EXPECT_TRUE(backdrop->Holds()) << "frame " << frame;
        EXPECT_EQ(backdrop->Drawings(), 1) << "frame " << frame;
        EXPECT_NE(now, last) << "the veil darkens, frame " << frame;
        EXPECT_EQ(now, Grab(*plain)) << "frame " << frame;
        last = now;
    }
    EXPECT_GT(veil->Alpha(), 0);
    EXPECT_LT(veil->Alpha(), 0.5);
    EXPECT_TRUE(veil->Visible());
    EXPECT_EQ(h.StageScene().Dispatcher().HitTest(h.ToStage(QPointF(20, 20))), veil) << "a press beside the dialog lands on the veil";
    h.Advance(500);
    EXPECT_EQ(h.StageScene().Backdrop(), nullptr);
    EXPECT_DOUBLE_EQ(veil->Alpha(), 0.5);
    EXPECT_EQ(Grab(*view), Grab(*plain)) << "at rest";
}

// The same frames match the stage drawn item by item with no backdrop at all (no covers, no
// mark on the veil, no layer for the dialog): the backdrop changes how the frames are drawn,
// not what they show.
TEST_P(PlatformVeilBackdropDialogs, EveryFrameOfTheFadeMatchesTheStageDrawnWithoutTheBackdrop) {
    Harness& h = *app;
    for (int frame = 0; frame < 6; ++frame) {
        h.Advance(16);
        VeilBackdrop* backdrop = h.StageScene().Backdrop();
        ASSERT_NE(backdrop, nullptr) << "frame " << frame;
        const QImage now = Grab(*view);
        EXPECT_FALSE(backdrop->Layered().isEmpty()) << "the dialog is one layer, frame " << frame;
        h.StageScene().SetVeilFading(veil, false);
        EXPECT_EQ(now, Grab(*plain)) << "frame " << frame;
        h.StageScene().SetVeilFading(veil, true);
    }
}

// On the window itself the frames leave the dialog's opaque middle as it stands (the fade
// changes nothing there) and show every pixel as drawing every item does.
TEST_P(PlatformVeilBackdropDialogs, TheWindowKeepsTheDialogsMiddleAndShowsEveryFrameWhole) {
    view->show();
    ASSERT_FALSE(OnScreen(*view).isNull());
    int keepings = 0, blendings = 0;
    for (int frame = 0; frame < 8; ++frame) {
        app->Advance(16);
        VeilBackdrop* backdrop = app->StageScene().Backdrop();
        ASSERT_NE(backdrop, nullptr) << "frame " << frame;
        keepings = backdrop->Keepings();
        blendings = backdrop->Blendings();
        EXPECT_EQ(OnScreen(*view), Grab(*plain)) << "frame " << frame;
    }
    EXPECT_GE(keepings, 5) << "the frames after the first keep the dialog's middle";
    EXPECT_GE(blendings, 7) << "the veil, a picture or a fill, is blended over the page's picture in one pass";
    app->Advance(500);
    EXPECT_EQ(app->StageScene().Backdrop(), nullptr);
    EXPECT_EQ(OnScreen(*view), Grab(*plain)) << "at rest";
}

const DialogCase kDialogs[] = {
    {"PlannerDayEditor", "planer?animate=false&language=french&audio=english&season=fall&autocorrect=true",
     [](Harness& h) { h.TapClip("s3"); }, "itemadder/backlayer"},
    {"DayChangeOnTheHomeMenu", "page01b?animate=false&language=english&audio=english&season=fall&autocorrect=true",
     [](Harness& h) {
         h.Clock().Set(h.Clock().Now().addDays(1));
         for (int step = 0; step < 4000 && !h.Root().isopen; ++step) h.Advance(16);
         ASSERT_TRUE(h.Root().isopen);
     },
     "/backgroundsprite"},
};
INSTANTIATE_TEST_SUITE_P(Dialogs, PlatformVeilBackdropDialogs, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// The language panel fading in and out over the day board at a tablet's size, with the small
// clock's pendulum swinging beside it: on the window itself every frame shows what drawing
// every item shows (no stale pendulum, no trail), and the board beneath the panel is drawn
// once for each fade.
struct PanelCase {
    const char* name;
    const char* language;
    bool closing;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PlatformVeilBackdropLanguagePanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PlatformVeilBackdropLanguagePanel, EveryFrameShowsTheBoardAndTheSwingingPendulum) {
    Harness::Options options;
    options.screen = QSize(1280, 800);
    Harness h(options);
    h.Start();
    h.Address().Set(QStringLiteral("page02?animate=false&language=%1&audio=french&season=fall&autocorrect=true")
                        .arg(QLatin1String(GetParam().language)));
    h.Advance(100);
    StageView view(h.StageScene(), h.ScreenSurface());
    view.resize(options.screen);
    view.show();
    const auto plain = PlainView(h.StageScene(), view);
    ASSERT_FALSE(OnScreen(view).isNull());
    Clip* panel = h.Find(QStringLiteral("newwidget/panel"));
    Clip* clock = h.Find(QStringLiteral("horloge"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(clock, nullptr);
    if (GetParam().closing) {
        h.TapClip(QStringLiteral("newwidget/") + QLatin1String(GetParam().language));
        h.Advance(400);
        h.TapClip(QStringLiteral("newwidget/panel/cancel"));
    } else {
        h.TapClip(QStringLiteral("newwidget/") + QLatin1String(GetParam().language));
    }
    const QRect clockBox = view.mapFromScene(clock->sceneBoundingRect()).boundingRect();
    QImage firstClock;
    bool swung = false;
    int blendings = 0;
    for (int frame = 0; frame < 16; ++frame) {
        h.Advance(16);
        VeilBackdrop* backdrop = h.StageScene().Backdrop();
        ASSERT_NE(backdrop, nullptr) << "frame " << frame;
        EXPECT_EQ(backdrop->Veil(), panel);
        EXPECT_FALSE(backdrop->Refused()) << "frame " << frame;
        EXPECT_EQ(backdrop->Drawings(), 1) << "frame " << frame;
        const QImage now = OnScreen(view);
        EXPECT_EQ(now, Grab(*plain)) << "frame " << frame;
        const QImage clockNow = now.copy(clockBox);
        if (firstClock.isNull()) firstClock = clockNow;
        swung = swung || clockNow != firstClock;
        blendings = backdrop->Blendings();
    }
    EXPECT_TRUE(swung) << "the pendulum swings during the fade";
    // The panel's layer is blended over the board's picture in one pass from the frame after
    // the one that draws them.
    EXPECT_GE(blendings, 14);
    h.Advance(400);
    EXPECT_EQ(h.StageScene().Backdrop(), nullptr);
    EXPECT_EQ(panel->Visible(), !GetParam().closing);
    EXPECT_EQ(OnScreen(view), Grab(*plain)) << "at rest";
}

const PanelCase kPanels[] = {
    {"OpeningInFrench", "french", false},
    {"ClosingInFrench", "french", true},
    {"OpeningInArabic", "arabic", false},
    {"ClosingInArabic", "arabic", true},
};
INSTANTIATE_TEST_SUITE_P(Panels, PlatformVeilBackdropLanguagePanel, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
