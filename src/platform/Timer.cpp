/*
 * Turns the animation clock's elapsed time into whole ticks, catching up when it jumps, and
 * reports completion on a natural end but not on Stop.
 */
#include "Timer.h"

Timer::Timer(QObject* owner, int periodMs, int repeatCount)
    : QAbstractAnimation(owner), period_(std::max(1, periodMs)), count_(std::max(0, repeatCount)) {
    connect(this, &QAbstractAnimation::finished, this, [this] {
        // Qt also emits finished when an animation of no set duration is stopped.
        if (stopping_) return;
        if (onComplete_) {
            // A copy runs, so the callback can replace onComplete_ without destroying itself
            // mid-call.
            auto done = onComplete_;
            done();
        }
    });
}

int Timer::duration() const { return count_ == 0 ? -1 : period_ * count_; }

void Timer::Start() {
    Stop();
    ticks_ = 0;
    start();
}

void Timer::Stop() {
    stopping_ = true;
    stop();
    stopping_ = false;
}

void Timer::updateCurrentTime(int currentTime) {
    const int due = currentTime / period_;
    // With period 100, a jump from 0 to 350 runs three ticks here; a tick that calls Stop ends the
    // loop.
    while (ticks_ < due && (count_ == 0 || ticks_ < count_) && state() == QAbstractAnimation::Running) {
        ++ticks_;
        if (onTick_) {
            auto tick = onTick_;
            tick();
        }
    }
}
