#pragma once

#include <QAnimationDriver>

// Virtual time for tweens, timers and frame callbacks: time moves only when Step is called.
// Qt stops the driver while nothing animates and, on a restart, takes the driver's elapsed time
// as the time since the start; so elapsed() counts from the latest start, and a stopped driver
// is not advanced (advancing would restart it with a stale clock).
class ManualAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    qint64 elapsed() const override { return time_ - startedAt_; }
    // The whole virtual time since the driver was made.
    qint64 VirtualTime() const { return time_; }
    void Step(int ms) {
        time_ += ms;
        if (isRunning()) advance();
    }

protected:
    void start() override {
        startedAt_ = time_;
        QAnimationDriver::start();
    }

private:
    qint64 time_ = 0;
    qint64 startedAt_ = 0;
};
