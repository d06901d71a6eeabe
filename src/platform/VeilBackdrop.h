#pragma once

#include "BlitRecorder.h"
#include "CoverSet.h"

#include <QImage>
#include <QPainter>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

class Clip;
class CoverEffect;
class FadeLayer;
class QGraphicsEffect;
class QGraphicsItem;
class QWidget;
class VeilMark;

// What lies beneath a veil while the veil fades in or out over a page, drawn as one picture.
// Everything stacked below the veil within the veil's box (what its fade repaints: the whole
// view under a dialog's veil, the box of a panel fading over a page) is drawn once, together
// with the view's background, into a picture of that box; each frame of the fade blits that
// picture and draws only the veil and what lies above it (the dialog). Each group beneath that
// reaches into the box keeps a cover that draws nothing while the picture shows, and reports any
// change inside the group: the picture is then drawn again. Outside the box (a pendulum beside
// the panel) the page is drawn as ever. A parent of the veil with art of its own (the card of
// the widget whose panel fades) is drawn as ever, over the picture of what lies below it.
// A page that changes beneath on every frame (a pendulum) is drawn item by item again for the
// rest of that fade. The picture is dropped with the backdrop when the fade ends.
// The picture is drawn along with the first paint: what lies beneath goes into the picture
// alone, and the veil, marked, puts the picture on the screen before it is drawn itself.
// Each group above the veil that lies within the veil's box (the dialog) is drawn as one layer
// for the fade (FadeLayer at full strength): the veil's every frame repaints it whole.
// On the window itself, a veil drawn as blits of its pictures (a library clip's frame) or as one
// layer (a panel with its buttons) is blended over the picture straight into the window's
// pixels: one pass a frame instead of a copy of the picture and a blend over the copy, with the
// same arithmetic as Qt's blit (OverBlend).
class VeilBackdrop {
public:
    explicit VeilBackdrop(Clip* veil);
    ~VeilBackdrop();
    VeilBackdrop(const VeilBackdrop&) = delete;
    VeilBackdrop& operator=(const VeilBackdrop&) = delete;

    Clip* Veil() const { return veil_; }
    // Given up for the rest of this fade: the page beneath changed on frame after frame, or it
    // cannot be drawn apart from the veil (a fading group in the way, a parent drawn as a layer).
    bool Refused() const { return refused_; }
    // How many times the picture has been drawn.
    int Drawings() const { return drawings_; }
    bool Holds() const { return !picture_.isNull() && !stale_; }
    // The groups above the veil drawn as one layer each for this fade.
    QList<QGraphicsItem*> Layered() const;
    // Whether the painter draws the picture now.
    bool Records(const QPainter* painter) const { return recorder_ && painter == recorder_; }

    // The view's side. A paint of the view over the given region starts: the backdrop checks
    // that what lies beneath is still what it drew, and draws its picture along with this paint
    // when it needs one and the paint covers the picture's box; otherwise it asks the view for a
    // paint of that box.
    // onScreen: the paint goes to the window's own pixels (not a picture of the view).
    void BeginPaint(QWidget* viewport, const QRegion& region, QPainter::RenderHints hints, bool onScreen);
    // Where the picture is to be drawn along with this paint: the view draws this box as one
    // part of the paint (empty: no picture is drawn).
    QRect Recording() const { return record_ ? box_ : QRect(); }
    // One part of the paint, a rectangle of the view drawn on its own, starts or ends: the
    // picture shows in a part inside its box and is drawn along with a part holding the box.
    void BeginPart(const QRect& part);
    void EndPart();
    // The part of this paint's region that the screen already shows as it must: the opaque
    // middle of a dialog's layer, unchanged since it was last drawn, with nothing but the veil
    // and the page beneath it. The veil's fade changes nothing there.
    QRegion Unchanged() const { return unchanged_; }
    // How many paints have kept a part of the screen so.
    int Keepings() const { return keepings_; }
    // How many times the veil has been drawn together with the picture beneath it, in one pass
    // over the window's pixels (Blend).
    int Blendings() const { return blendings_; }
    // The paint drew the given region. True when the paint has to be done again: the veil was
    // not drawn to put the picture on the screen (the picture now holds, and the paint again
    // shows it).
    bool EndPaint(const QRegion& painted);
    // Draws the view's background: the picture while it holds, else the given default (which it
    // also records while it draws its picture).
    template <class Default>
    void DrawBackground(QPainter* painter, const QRectF& rect, Default drawDefault) {
        if (state_ == State::Showing) {
            ShowPicture(painter);
            return;
        }
        if (state_ == State::Recording) {
            recorder_->setWorldTransform(painter->worldTransform() * shift_);
            drawDefault(recorder_, rect);
        }
        if (state_ != State::Recording || !recordOnly_) drawDefault(painter, rect);
    }

private:
    friend class CoverEffect;
    friend class VeilMark;
    enum class State { Outside, PassThrough, Recording, Showing };

    // The veil's box on the stage, with the margin a view repaints about it.
    QRectF Reach() const;
    // The groups stacked below the veil that reach into its box, and the veil's parents, as
    // they stand now; false when the page cannot be drawn apart from the veil. between: a
    // parent's art is drawn between the picture and the veil.
    bool Beneath(QList<QGraphicsItem*>& groups, QList<QGraphicsItem*>& parents, bool& between) const;
    void Cover(const QList<QGraphicsItem*>& groups);
    void Uncover();
    void Refuse();
    void BlitPicture(QPainter* painter);
    // The picture over these of the view's pixels, one blit a rectangle.
    void BlitPicture(QPainter* painter, const QRegion& region);
    // The picture as the background of a paint: all of it, or all but where the veil is drawn
    // together with it.
    void ShowPicture(QPainter* painter);
    // Finds whether the veil's drawing in this paint is blits of pictures that can be blended
    // straight over the picture into the window's pixels, and which.
    void FindBlends(QPainter* painter);
    // A veil drawn as one layer (a fading panel): the layer as it was last blended, over the
    // picture straight into the window's pixels, except where something is drawn between them.
    void FindLayerBlend(FadeLayer* layer);
    void ReleaseLayer();
    // Draws the veil over the picture in one pass into the window's pixels, where the background
    // left them; false when the painter is not as the blends were found for (the picture is
    // then blitted there, and the veil is to be drawn as ever).
    bool Blend(QPainter* painter);
    // Where the veil is still to be drawn as ever once it was blended (the edges of its fills).
    QRegion BlendEdges() const { return edges_; }
    // The same for the veil's layer, given as its FadeLayer would blend it.
    bool BlendLayer(QPainter* painter, const QImage& picture, const QPoint& at, double opacity);
    // The blits over the picture into the window's pixels, within the given part of the view.
    void BlendInto(QImage* window, const QRegion& where);
    // The painter's clip of this part of the paint, in the view's pixels.
    QRegion PaintClip(QPainter* painter) const;
    // Whether the veil carries the mark that puts the picture on the screen before it.
    bool Marked() const;
    void EndRecording();
    // The groups above the veil, within its box: drawn as one layer each.
    void Lift();
    void Unlift();
    // Finds what of the region the screen shows as it must (Unchanged()).
    void FindUnchanged(QWidget* viewport);
    // Whether only the page beneath, the veil and the given group lie in the box of the scene.
    bool OnlyBeneathAnd(const QGraphicsItem* group, const QRectF& box) const;
    void Stale() { stale_ = true; }

    QPointer<Clip> veil_;
    // Each covered group with its cover (gone when Qt deleted it with its group).
    CoverSet<CoverEffect> covers_;
    QList<QGraphicsItem*> groups_;
    QList<QGraphicsItem*> parents_;
    QList<QTransform> placed_;
    QPointer<VeilMark> mark_;
    // A group above the veil drawn as one layer, and the layer's opaque middle as the screen
    // shows it: shown after a paint that drew all of it, with the layer drawn so many times,
    // the group placed so.
    struct Lifted {
        QGraphicsItem* item = nullptr;
        QPointer<FadeLayer> layer;
        bool shown = false;
        int drawings = 0;
        QTransform at;
        QRect opaque;
    };
    QList<Lifted> layers_;
    bool onScreen_ = false;
    QPoint origin_;
    QRegion unchanged_;
    int keepings_ = 0;
    QImage picture_;
    // The picture's box in the view (logical pixels): where it is to stand now, and where it
    // was drawn; the recorder draws there through this shift.
    QRect box_;
    QRect drawnBox_;
    QTransform shift_;
    QPainter::RenderHints hints_;
    // A run of one colour in a row of a picture: [left, right) in the picture's own pixels.
    struct Run {
        int left = 0, right = 0;
        quint32 colour = 0;
    };
    // The long runs of one colour of each row of a picture, left to right: those of row y are
    // runs[rows[y]] up to runs[rows[y + 1]].
    struct Runs {
        std::vector<Run> runs;
        std::vector<int> rows;
    };
    static std::shared_ptr<const Runs> RunsOf(const QImage& image);
    // A strip of pixels a fill covers in part, with how much it covers of each (its alpha).
    struct Edge {
        QRect at;
        QImage coverage;
    };
    // A picture blitted, or a rectangle filled in one colour: at is then the pixels it covers
    // whole, colour what Qt's fill writes over clear pixels there (the opacity in it), edges the
    // pixels about them it covers in part (none: Qt draws those).
    struct Blit {
        QImage image;
        QRect at;
        std::shared_ptr<const Runs> runs;
        bool fill = false;
        quint32 colour = 0;
        BlitRecorder::Call call;
        std::shared_ptr<const std::vector<Edge>> edges;
    };
    // A fill the veil draws at this opacity as one to blend (none for a fill Qt draws otherwise).
    static std::optional<Blit> FillOf(const BlitRecorder::Call& call, double opacity);
    // Two fills of the same pixels, whatever their colour and opacity (the transform they were
    // drawn through places the veil as well).
    static bool SameFill(const BlitRecorder::Call& a, const BlitRecorder::Call& b);
    // The edge of the veil's opaque fill, placed so, as Qt covers it.
    std::shared_ptr<const std::vector<Edge>> EdgesOf(QPainter::RenderHints hints, const QTransform& at, const QRegion& edge) const;
    void BlendEdges(QImage* window, const QRegion& where, const Blit& fill);
    // Shorter runs are blended pixel by pixel.
    static constexpr int kRunPixels = 4;
    // The veil's blits in this paint, found on its first part: each picture where it lands in
    // the view's pixels, with its runs of one colour (a plain fill and the clear pixels about it;
    // none for a layer, which is blended pixel by pixel).
    bool blendsFound_ = false;
    std::vector<Blit> blits_;
    double blendOpacity_ = 0;
    QTransform blendTransform_;
    // Where the background leaves the window's pixels to the veil's blend, and the edges of its
    // fills that cover pixels only in part, which Qt draws as ever.
    QRegion blended_;
    QRegion edges_;
    int blendings_ = 0;
    // The veil's layer while this paint blends it.
    QPointer<FadeLayer> blendLayer_;
    QPainter* recorder_ = nullptr;
    // The picture is to be drawn along with a part of this paint; the part drawn now goes into
    // the picture alone; this paint has to be done again.
    bool record_ = false;
    bool recordOnly_ = false;
    bool again_ = false;
    State state_ = State::Outside;
    bool stale_ = true;
    bool refused_ = false;
    int drawings_ = 0;
    // The paints so far, and the paints on which the picture was drawn lately: drawn three
    // times within a few paints (a pendulum that moves a pixel every other frame), it is given up.
    int paints_ = 0;
    QList<int> drawnAt_;
    static constexpr int kThrashingDrawings = 3;
    static constexpr int kThrashingPaints = 10;
    static constexpr double kReachMargin = 4;
};
