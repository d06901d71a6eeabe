#include "FrameTicker.h"

FrameTicker::FrameTicker(QObject* owner, std::function<void()> onFrame)
    : QAbstractAnimation(owner), onFrame_(std::move(onFrame)) {}

void FrameTicker::updateCurrentTime(int currentTime) {
    // Qt also calls this when the animation starts at time 0; that is not a displayed frame.
    if (currentTime == last_ || state() != QAbstractAnimation::Running) return;
    last_ = currentTime;
    if (currentTime == 0) return;
    auto f = onFrame_;
    if (f) f();
}
