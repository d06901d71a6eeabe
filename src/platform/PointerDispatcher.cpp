/*
 * Turns presses, moves and releases at stage positions into events on the clip tree. The position
 * is stored first, a dragged clip follows moves and releases, and the clip then hit gets an event
 * that bubbles to its ancestors; stage handlers hear moves and releases after that. The press
 * target is kept until the release, where a match makes a tap. Handlers may delete clips, so those
 * needed after a handler runs are held in QPointer.
 */
#include "PointerDispatcher.h"

#include "Clip.h"

#include <QList>

namespace {

// Goes through the children from last to first and returns the deepest hit. A clip's own art
// counts only after its children miss; without art there, the point falls through to the clips
// tried next.
Clip* Hit(Clip* clip, QPointF stagePos) {
    if (!clip->isVisible() || !clip->MouseEnabled()) return nullptr;
    const QPointF local = clip->mapFromScene(stagePos);
    if (!clip->MouseChildren()) return clip->Bounds(clip).contains(local) ? clip : nullptr;
    const QList<Clip*> kids = clip->ChildClips();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it)
        if (Clip* hit = Hit(*it, stagePos)) return hit;
    if (clip->HasOwnArt() && clip->OwnBounds().contains(local)) return clip;
    return nullptr;
}

}  // namespace

Clip* PointerDispatcher::HitTest(QPointF stagePos) const { return root_ ? Hit(root_, stagePos) : nullptr; }

void PointerDispatcher::Dispatch(PointerType type, QPointF stagePos, Clip* target) {
    if (!target) return;
    // The chain is fixed before any handler runs: a handler may re-parent or remove clips.
    QList<QPointer<Clip>> chain;
    for (Clip* c = target; c; c = c->ParentClip()) chain << c;
    PointerEvent event(type, stagePos, target);
    // A clip deleted by an earlier handler is skipped, and its former ancestors still get the
    // event.
    for (const QPointer<Clip>& c : chain) {
        if (!c) continue;
        event.current_ = c;
        c->Handle(event);
        if (event.Stopped()) break;
    }
}

void PointerDispatcher::FollowPointer(QPointF stagePos) {
    if (!dragged_) return;
    QGraphicsItem* parent = dragged_->parentItem();
    const QPointF p = parent ? parent->mapFromScene(stagePos) : stagePos;
    // The offset keeps the grabbed point under the pointer: a clip at x 100 grabbed at 130 has
    // offset -30, so a pointer at 150 puts it at 120.
    dragged_->setPos(p + dragOffset_);
}

void PointerDispatcher::Press(QPointF stagePos) {
    // Set before handlers run, as StartDrag measures its offset from this position.
    last_ = stagePos;
    pressed_ = true;
    Clip* target = HitTest(stagePos);
    pressTarget_ = target;
    Dispatch(PointerType::Press, stagePos, target);
}

void PointerDispatcher::Move(QPointF stagePos) {
    last_ = stagePos;
    // Moved before the hit test, which then sees the dragged clip at its new place.
    FollowPointer(stagePos);
    Clip* target = HitTest(stagePos);
    QPointer<Clip> guard = target;
    Dispatch(PointerType::Move, stagePos, target);
    NotifyStage(PointerType::Move, stagePos, guard);
}

void PointerDispatcher::Release(QPointF stagePos) { EndPress(stagePos, true); }

void PointerDispatcher::CancelGrab() {
    // A lost grab ends a drag as a release does, but the child never let go over a control on
    // purpose: it is no tap.
    if (pressed_) EndPress(last_, false);
}

void PointerDispatcher::EndPress(QPointF stagePos, bool mayTap) {
    last_ = stagePos;
    // Cleared before any handler runs, so a CancelGrab called from one does not end the press
    // twice.
    pressed_ = false;
    FollowPointer(stagePos);
    Clip* target = HitTest(stagePos);
    QPointer<Clip> pressed = pressTarget_;
    pressTarget_.clear();
    QPointer<Clip> guard = target;
    Dispatch(PointerType::Release, stagePos, target);
    NotifyStage(PointerType::Release, stagePos, guard);
    // The guard is null when nothing was hit or the clip was deleted, and its scene is null when a
    // handler took it off the stage: neither gives a tap.
    if (mayTap && guard && pressed == guard && guard->scene()) Dispatch(PointerType::Tap, stagePos, guard);
}

void PointerDispatcher::StartDrag(Clip* clip) {
    if (!clip) return;
    dragged_ = clip;
    QGraphicsItem* parent = clip->parentItem();
    const QPointF p = parent ? parent->mapFromScene(last_) : last_;
    dragOffset_ = clip->pos() - p;
}

void PointerDispatcher::StopDrag(Clip* clip) {
    // Null ends whichever drag is on; a clip that is not the dragged one changes nothing.
    if (!clip || dragged_ == clip) dragged_.clear();
}

void PointerDispatcher::SetStageHandler(Clip* owner, PointerType type, Clip::Handler handler) {
    if (!owner) return;
    // Replaces the earlier handler of this owner and type; an empty new one just removes it.
    ClearStageHandler(owner, type);
    if (handler) stageHandlers_.push_back({owner, type, std::move(handler)});
}

void PointerDispatcher::ClearStageHandler(Clip* owner, PointerType type) {
    std::erase_if(stageHandlers_, [&](const StageHandler& h) { return !h.owner || (h.owner == owner && h.type == type); });
}

bool PointerDispatcher::HasStageHandler(const Clip* owner, PointerType type) const {
    for (const StageHandler& h : stageHandlers_)
        if (h.owner == owner && h.type == type) return true;
    return false;
}

void PointerDispatcher::NotifyStage(PointerType type, QPointF stagePos, Clip* target) {
    // A clip taken off the stage (a page the router replaced) hears nothing more.
    std::erase_if(stageHandlers_, [this](const StageHandler& h) { return !h.owner || !root_ || !root_->Contains(h.owner); });
    // Copied: a handler may clear its own listening or another's.
    const std::vector<StageHandler> listening = stageHandlers_;
    for (const StageHandler& h : listening) {
        // One that an earlier handler cleared in this pass hears nothing.
        if (h.type != type || !h.owner || !HasStageHandler(h.owner, type)) continue;
        // A new event for each listener, so one that stops it does not silence the next.
        PointerEvent event(type, stagePos, target);
        event.current_ = h.owner;
        h.handler(event);
    }
}
