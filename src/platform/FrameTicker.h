#pragma once

#include <QAbstractAnimation>
#include <functional>

// Calls back once per displayed frame (once per animation-clock step) until stopped.
class FrameTicker : public QAbstractAnimation {
    Q_OBJECT
public:
    FrameTicker(QObject* owner, std::function<void()> onFrame);
    void Start() { start(); }
    void Stop() { stop(); }
    bool Running() const { return state() == QAbstractAnimation::Running; }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    std::function<void()> onFrame_;
    int last_ = -1;
};
