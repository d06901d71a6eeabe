#pragma once

#include <QGraphicsEffect>
#include <QPixmap>
#include <QRect>
#include <QTransform>

#include <functional>

// Draws a fading group as one picture. The group and everything on it are drawn once at screen
// pixels, at full strength, and kept until Qt reports a change inside the group (a frame, a
// move, a child shown, hidden, added or removed, a clip repainting itself); each frame of the
// fade only blends that picture at the fade's opacity. Without it every picture of the group is
// blended on its own, every frame.
class FadeLayer : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit FadeLayer(QObject* parent = nullptr) : QGraphicsEffect(parent) {}
    double Opacity() const { return opacity_; }
    // Sets the opacity the picture is blended at. The caller repaints the group's box: an update
    // through the effect would be reported back as a change inside the group.
    void SetOpacity(double opacity) { opacity_ = opacity; }
    // How many times the group has been drawn into the layer.
    int Drawings() const { return drawings_; }
    // Drawn anew for each of its last frames: something inside moves all the time (a pendulum
    // on a fading page), and blending the group's pictures one by one costs less.
    bool Thrashes() const { return drawnInARow_ >= kThrashingDrawings; }
    // Whether the picture is kept: the next frame blends it without drawing the group again.
    bool Holds() const { return !layer_.isNull(); }
    // The fully opaque middle of the picture where it was last blended, in the device's pixels:
    // empty unless it is blended at full strength. Nothing beneath it shows there.
    QRect Opaque() const;
    // The picture as last drawn, and where it was last blended in the device's pixels.
    const QPixmap& Picture() const { return layer_; }
    QPoint BlendedAt() const { return blendedAt_; }
    // Puts the picture on the device in a way of its own (over a veil's picture of the page
    // beneath, in one pass), given the painter as set to blend it; returns whether it did.
    using Blender = std::function<bool(QPainter* painter, const QImage& picture, const QPoint& at, double opacity)>;
    void SetBlender(Blender blender) { blender_ = std::move(blender); }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    double opacity_ = 1;
    QPixmap layer_;
    QTransform drawnAt_;
    QPoint blendedAt_;
    // The opaque middle of the picture, in its own pixels; found when first asked for.
    mutable QRect opaque_;
    mutable bool opaqueFound_ = false;
    Blender blender_;
    int drawings_ = 0;
    int drawnInARow_ = 0;
    static constexpr int kThrashingDrawings = 3;
};
