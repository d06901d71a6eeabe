#pragma once

#include "ManualAnimationDriver.h"
#include "platform/DeviceClock.h"

// A device clock that starts at a set moment and moves only with virtual time.
class TestClock : public DeviceClock {
public:
    TestClock(const ManualAnimationDriver& driver, QDateTime start) : driver_(driver) { Set(start); }
    QDateTime Now() const override { return base_.addMSecs(driver_.VirtualTime() - baseElapsed_); }
    void Set(const QDateTime& now) {
        base_ = now;
        baseElapsed_ = driver_.VirtualTime();
    }

private:
    const ManualAnimationDriver& driver_;
    QDateTime base_;
    qint64 baseElapsed_ = 0;
};
