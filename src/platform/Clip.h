#pragma once

#include "PointerEvent.h"

#include <QGraphicsObject>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct ClipClass;
struct PictureRequest;
class AssetLibrary;
class QGraphicsView;

// A display object with numbered frames (1-based), children found by instance name,
// and pointer handlers that the PointerDispatcher calls. Pages, widgets and tiles are clips.
class Clip : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(double alpha READ Alpha WRITE SetAlpha)
public:
    using Handler = std::function<void(PointerEvent&)>;

    // An empty clip (a container); className names it in the display tree.
    explicit Clip(QString className = QStringLiteral("Clip"));
    // A clip of a class of the asset library, with its children built.
    Clip(const AssetLibrary& library, const QString& className);
    ~Clip() override;

    QString ClassName() const { return className_; }
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }

    // Frames.
    int CurrentFrame() const { return frame_; }
    int TotalFrames() const;
    void ShowFrame(int frame);

    // Children.
    void AddChild(Clip* child);            // on top of the parent's stacking order (re-adding raises it)
    void RemoveChild(Clip* child);         // detaches without deleting
    void RemoveFromParent();
    Clip* ParentClip() const;
    bool Contains(const Clip* other) const;  // this clip or one of its descendants
    Clip* Child(const QString& name) const;  // a direct child by instance name
    Clip* Find(const QString& path) const;   // names joined by '/', from this clip down
    QList<Clip*> ChildClips() const;         // bottom to top
    // Puts a clip made in code (a widget with behaviour of its own) in the place of the child
    // of that name that the art laid out: same name, placement, stacking place, visibility and
    // input switch. The art's child is deleted. Without such a child, the clip is added on top.
    template <class T>
    T* Install(const QString& name, T* replacement) {
        ReplaceChild(name, replacement);
        return replacement;
    }
    void ReplaceChild(const QString& name, Clip* replacement);

    // Geometry in design units of the parent.
    double X() const { return x(); }
    double Y() const { return y(); }
    void SetX(double v) { setX(v); }
    void SetY(double v) { setY(v); }
    void SetPosition(double nx, double ny) { setPos(nx, ny); }
    double Scale() const { return scale(); }
    void SetScale(double s) { setScale(s); }
    double Alpha() const { return alpha_; }
    void SetAlpha(double a);
    // While a fade to fully shown or fully hidden runs (the tweener says so), a clip with
    // children is drawn as one layer blended at its alpha (FadeLayer): the same picture at the
    // fade's ends, and one blend a frame instead of one for each of its pictures. A group that
    // changes inside on every frame is blended picture by picture instead.
    void SetFading(bool fading);
    bool DrawnAsLayer() const;
    // A veil over a page (a dialog's dark backdrop, a panel fading over the page): while a tween
    // takes its alpha, what lies beneath it is drawn once as one picture, and each frame draws
    // only the veil and what is above it (VeilBackdrop).
    void SetVeil(bool veil);
    // Whether a tween takes the clip's alpha now (the tweener says so).
    void SetAlphaTweened(bool tweened);
    // A clip its page turns (a clock's hand): drawn as a turned picture at every turn, none
    // included, so that its box stays what its picture shows (see boundingRect).
    void SetTurning(bool turning);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool v) { setVisible(v); }
    // The box of the clip's art and its visible children, in the given clip's coordinates
    // (the parent's when none is given).
    QRectF Bounds(const Clip* space = nullptr) const;
    // The centre of Bounds() in the parent's coordinates.
    QPointF Centre() const;
    // Whether the two clips' boxes overlap, both measured on the stage.
    bool HitTestObject(const Clip* other) const;
    // The box of the clip's own art (without children), local coordinates.
    QRectF OwnBounds() const { return ownBounds_; }
    bool HasOwnArt() const;

    // Pointer input.
    void SetMouseEnabled(bool on) { mouseEnabled_ = on; }
    bool MouseEnabled() const { return mouseEnabled_; }
    void SetMouseChildren(bool on) { mouseChildren_ = on; }
    bool MouseChildren() const { return mouseChildren_; }
    // One handler per event kind: setting replaces, so wiring twice changes nothing.
    void SetHandler(PointerType type, Handler handler);
    void ClearHandler(PointerType type);
    bool HasHandler(PointerType type) const;
    void Handle(PointerEvent& event);
    // Dragging: the clip follows the pointer keeping the offset it has now.
    void StartDrag();
    void StopDrag();
    bool IsDragged() const;
    // Hears every move or release on the whole screen while this clip is on the stage (see
    // PointerDispatcher::SetStageHandler); setting replaces, clearing a missing one does nothing.
    void SetStageHandler(PointerType type, Handler handler);
    void ClearStageHandler(PointerType type);
    bool HasStageHandler(PointerType type) const;
    // Draws the children only inside this box of the clip's own coordinates (a mask); an empty
    // box removes the mask.
    void SetMask(const QRectF& box);
    QRectF Mask() const { return mask_; }

    // Has the library render ahead, on threads of its own, the pictures that this clip and the
    // clips below it that show now will draw where they stand, at the stage's pixel ratio.
    void RenderPicturesAhead(const AssetLibrary& library) const;
    // Where its frame, one opaque picture kept at the view's pixels already, will cover the
    // view's pixels when it is drawn next, straight on the view; empty where it will not.
    QRect OpaqueLandingOn(const QGraphicsView& view) const;

    // Stops repeating timers and frame callbacks of this clip and all below it.
    void StopRepeatingWork();

    // QGraphicsItem.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // For subclasses that draw themselves: the box of their own art.
    void SetOwnBounds(const QRectF& r) {
        prepareGeometryChange();
        ownBounds_ = r;
        drawsItself_ = true;
    }
    const ClipClass* Definition() const { return def_.get(); }
    // For subclasses that draw more than their class's frames: their drawing is kept per clip.
    void KeepOwnCache();

private:
    void ApplyFramePlacement();
    void ChooseCache();
    // Whether the frame is one picture that its art turns (a layer with a rotation of its own).
    bool TurnedPicture() const;
    // Whether the clip's box is only what its picture shows: a frame of one picture, turned by
    // its art, by the clip's own turn or by its page (SetTurning). Qt repaints a turned clip's
    // box turned, and a hand's square box turned reaches far beyond the hand.
    bool BoxedToWhatShows() const;
    void PaintTurned(QPainter& painter);
    void ApplyAlpha();
    void ShowBackdrop();
    void CollectPictures(const AssetLibrary& library, const QRectF& shown, double ratio,
                         std::optional<QPainter::RenderHints> hints, std::vector<PictureRequest>& out) const;

    QString className_;
    std::shared_ptr<const ClipClass> def_;
    const AssetLibrary* library_ = nullptr;
    int frame_ = 1;
    QRectF ownBounds_;
    QRectF mask_;
    bool drawsItself_ = false;
    bool keepsOwnCache_ = false;
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    double alpha_ = 1;
    bool fading_ = false;
    bool veil_ = false;
    bool alphaTweened_ = false;
    bool layerRefused_ = false;
    bool turning_ = false;
    std::map<PointerType, Handler> handlers_;
    // The drawing of a turned picture at screen pixels, and the turn it was made for.
    QPixmap turned_;
    QTransform turnedBy_;
    int turnedFrame_ = 0;
    // What the picture of that frame shows (BoxedToWhatShows), once measured.
    mutable QRectF shownBox_;
    mutable int shownFrame_ = 0;
};
