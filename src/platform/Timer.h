#pragma once

#include <QAbstractAnimation>
#include <functional>

// A timer on the animation clock: ticks every period, for ever or a given number of times, then
// reports completion. It runs on the same time source as the tweens, so tests advance it
// virtually. Owned by (a QObject child of) the clip whose work it is.
class Timer : public QAbstractAnimation {
    Q_OBJECT
public:
    // repeatCount 0 means for ever.
    Timer(QObject* owner, int periodMs, int repeatCount = 0);

    void OnTick(std::function<void()> f) { onTick_ = std::move(f); }
    void OnComplete(std::function<void()> f) { onComplete_ = std::move(f); }
    void Start();
    void Stop();
    bool Running() const { return state() == QAbstractAnimation::Running; }
    bool Repeats() const { return count_ == 0; }
    int Period() const { return period_; }
    int TicksDone() const { return ticks_; }

    int duration() const override;

protected:
    void updateCurrentTime(int currentTime) override;

private:
    int period_;
    int count_;
    int ticks_ = 0;
    bool stopping_ = false;  // inside Stop: finished is no completion then
    std::function<void()> onTick_;
    std::function<void()> onComplete_;
};
