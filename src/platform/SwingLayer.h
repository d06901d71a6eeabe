#pragma once

#include "BlitRecorder.h"
#include "CoverSet.h"

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPointer>

class Clip;
class StillCover;

// Parts that move on every frame by a fraction of a pixel (a pendulum, a card swinging with it),
// drawn by one item in their place in the stacking order.
// - Qt no longer draws the parts again for a move: when the owner says they moved, the layer
//   records where their pictures now land in whole screen pixels and asks for a repaint only
//   where that changed. A move that lands on the same pixels costs nothing, and a paint draws
//   exactly what Qt would have drawn.
// - What lies still beneath the parts inside their box (the siblings stacked below them) is
//   kept as one opaque picture while it covers the box. A paint that lies inside the box blits
//   it, and the siblings beneath draw nothing there (each keeps a cover that also reports any
//   change inside it: the picture is then drawn again). A picture drawn again on paint after
//   paint is given up, and so is one that is not opaque: the siblings then draw as before.
class SwingLayer : public QGraphicsObject {
    Q_OBJECT
public:
    // Takes over the drawing of the parts: siblings next to each other in their parent's
    // stacking order, that never leave `travel` (a box of the parent's coordinates). Parts that
    // cannot be taken (different parents, another clip between them, an effect of their own)
    // are left to Qt, and so are parts once one moves out of the box or has its alpha set.
    SwingLayer(const QList<Clip*>& parts, const QRectF& travel);
    ~SwingLayer() override;

    // Whether the layer draws the parts, and whether it blits the still picture beneath them.
    bool Holds() const { return holding_; }
    bool HoldsStill() const { return !still_.isNull() && !stale_; }
    // How many times the still picture has been drawn.
    int StillDrawings() const { return stillDrawings_; }
    // The owner moved or changed a part: what changes on the screen is drawn again.
    void Changed();

    QRectF boundingRect() const override { return travel_ + margin_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    friend class StillCover;
    struct Part {
        QPointer<Clip> clip;
        QList<BlitRecorder::Call> drawn;
        QRect touched;  // device pixels
    };
    // The parts given back to Qt, as they were.
    void Release();
    // The view's transform from the scene to its device, and the device's pixel ratio.
    bool ViewPlacement(QTransform& view, double& ratio) const;

    // The still picture.
    // The siblings below the parts that reach into the box, as they stand now; false when what
    // lies beneath cannot be drawn apart (the parent's own art, a sibling with an effect or a
    // clip of its own).
    bool Beneath(QList<QGraphicsItem*>& groups) const;
    void Cover(const QList<QGraphicsItem*>& groups);
    QList<QGraphicsItem*> Covered() const;
    void GiveUpStill();
    // Draws the still picture for a paint with this painter; false when it cannot be opaque.
    bool DrawStill(const QPainter& painter, const QRect& deviceBox);
    // Whether a paint through this painter lies inside the box where the picture stands.
    bool PaintInside(QPainter* painter) const;
    void Stale() { stale_ = true; }

    QRectF travel_;
    QMarginsF margin_;
    QList<Part> parts_;
    bool holding_ = false;

    CoverSet<StillCover> covers_;
    QList<QTransform> placed_;
    QImage still_;
    QRect stillBox_;   // device pixels, from the painter's transform
    QRect systemBox_;  // the same in the coordinates of the system's clip
    double stillOpacity_ = 1;
    bool stale_ = true;
    bool coveredThisPaint_ = false;
    bool stillRefused_ = false;
    bool awaitingNotice_ = false;
    int stillDrawings_ = 0;
    int drawnInARow_ = 0;
    static constexpr int kThrashingDrawings = 3;
    static constexpr double kRepaintPixels = 3;
};
