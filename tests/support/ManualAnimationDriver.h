#pragma once

#include <QAnimationDriver>

// Virtual time for tweens, timers and frame callbacks: time moves only when Step is called.
class ManualAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    qint64 elapsed() const override { return elapsed_; }
    void Step(int ms) {
        elapsed_ += ms;
        advance();
    }

private:
    qint64 elapsed_ = 0;
};
