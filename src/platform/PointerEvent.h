#pragma once

#include <QPointF>

class Clip;

// The kinds of pointer event a clip can handle. A tap is a press and a release on the same target.
enum class PointerType { Press, Move, Release, Tap };

// One pointer event as it bubbles from its target up to the root.
class PointerEvent {
public:
    PointerEvent(PointerType type, QPointF stagePos, Clip* target)
        : type_(type), stagePos_(stagePos), target_(target) {}

    PointerType Type() const { return type_; }
    // Position in screen (stage) pixels.
    QPointF StagePos() const { return stagePos_; }
    // Position in the given clip's own coordinates.
    QPointF LocalPos(const Clip* clip) const;
    // The clip under the pointer that received the event first.
    Clip* Target() const { return target_; }
    // The clip whose handler is running now.
    Clip* CurrentTarget() const { return current_; }
    void StopPropagation() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

private:
    friend class PointerDispatcher;
    PointerType type_;
    QPointF stagePos_;
    Clip* target_;
    Clip* current_ = nullptr;
    bool stopped_ = false;
};
