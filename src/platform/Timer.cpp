#include "Timer.h"

Timer::Timer(QObject* owner, int periodMs, int repeatCount)
    : QAbstractAnimation(owner), period_(std::max(1, periodMs)), count_(std::max(0, repeatCount)) {
    connect(this, &QAbstractAnimation::finished, this, [this] {
        if (onComplete_) {
            auto done = onComplete_;
            done();
        }
    });
}

int Timer::duration() const { return count_ == 0 ? -1 : period_ * count_; }

void Timer::Start() {
    ticks_ = 0;
    stop();
    start();
}

void Timer::Stop() { stop(); }

void Timer::updateCurrentTime(int currentTime) {
    const int due = currentTime / period_;
    while (ticks_ < due && (count_ == 0 || ticks_ < count_) && state() == QAbstractAnimation::Running) {
        ++ticks_;
        if (onTick_) {
            auto tick = onTick_;
            tick();
        }
    }
}
