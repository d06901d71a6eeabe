#pragma once

#include "Clip.h"
#include "PointerEvent.h"

#include <QPointF>
#include <QPointer>
#include <vector>

// Delivers pointer input to the clip tree by the app's own rules rather than Qt's item events:
// hidden clips and clips with input off are skipped, opacity is ignored, the topmost clip under
// the point is the target and blocks what lies beneath, a clip whose children take no input is
// the target for any point inside it, and handlers bubble from the target up unless stopped.
class PointerDispatcher {
public:
    explicit PointerDispatcher(Clip* root = nullptr) : root_(root) {}
    void SetRoot(Clip* root) { root_ = root; }

    void Press(QPointF stagePos);
    void Move(QPointF stagePos);
    void Release(QPointF stagePos);
    // The pointer grab was lost (focus lost, window deactivated, touch cancelled): a release at
    // the last position that ends a drag, but never a tap.
    void CancelGrab();
    bool IsPressed() const { return pressed_; }
    QPointF LastPos() const { return last_; }

    // The clip that would receive a press at this point, or none.
    Clip* HitTest(QPointF stagePos) const;

    void StartDrag(Clip* clip);
    void StopDrag(Clip* clip);
    Clip* Dragged() const { return dragged_; }

    // Screen-wide listening: the clip's handler hears every move or every release (a lost grab
    // included) wherever it lands, after the clip under the pointer has had it. One handler per
    // clip and kind; it lasts until cleared and ends once the clip is no longer on this stage.
    void SetStageHandler(Clip* owner, PointerType type, Clip::Handler handler);
    void ClearStageHandler(Clip* owner, PointerType type);
    bool HasStageHandler(const Clip* owner, PointerType type) const;

private:
    struct StageHandler {
        QPointer<Clip> owner;
        PointerType type;
        Clip::Handler handler;
    };
    void NotifyStage(PointerType type, QPointF stagePos, Clip* target);

    void Dispatch(PointerType type, QPointF stagePos, Clip* target);
    void FollowPointer(QPointF stagePos);
    void EndPress(QPointF stagePos, bool mayTap);

    Clip* root_;
    QPointer<Clip> pressTarget_;
    QPointer<Clip> dragged_;
    QPointF dragOffset_;
    QPointF last_;
    bool pressed_ = false;
    std::vector<StageHandler> stageHandlers_;
};
