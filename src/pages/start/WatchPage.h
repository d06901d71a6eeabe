#pragma once

#include "app/Page.h"
#include "platform/Sound.h"

#include <QDateTime>
#include <memory>

class FrameTicker;
class SoundChannel;
class SwingLayer;
class Timer;

// The clock page: a large clock with hour, minute and second hands, the time as text, a
// pendulum that swings together with the text, the season background and a ticking sound.
// Its back button returns to the day board with the address query unchanged.
class WatchPage : public Page {
    Q_OBJECT
public:
    // How far the pendulum and the time swing either side of their start, in design units.
    static constexpr double kSwing = 5;

    explicit WatchPage(Services& services);
    void Initialize() override;
    // The day-change watch leaves this page alone and asks again a minute later.
    bool DefersDayChange() const override { return true; }

    void GoBack();
    void onTick();
    void MovePendule();

    // The time as the page writes it ("09:05"); the hands are set as the small clock sets its own.
    static QString TimeText(int hours, int minutes);
    // The text the time field shows.
    QString ShownTime() const;

    QDateTime date;
    double xpendulum = 0;
    double xtime = 0;
    double counter = 0;
    Sound clocksound;
    std::shared_ptr<SoundChannel> soundchannel;

private:
    void SetHandsAndText();

    Timer* timer_ = nullptr;
    FrameTicker* swing_ = nullptr;
    SwingLayer* swingLayer_ = nullptr;
};
