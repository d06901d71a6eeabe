#pragma once

#include <QString>
#include <memory>

// A sound that is playing; stopping it twice, or after it ended, does nothing.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void Stop() = 0;
};

// What plays nothing: an unknown name, or no player to play it.
class SilentChannel : public SoundChannel {
public:
    void Stop() override {}
};

// Plays library sounds by name. A sound belongs to the player, not to the page that started it,
// so it plays to its end after its page is gone. An unknown name or a missing audio device
// plays nothing and is never an error.
class SoundPlayer {
public:
    static constexpr int kForever = -1;

    virtual ~SoundPlayer() = default;
    // loops: how many times the sound plays in all (1 once), or kForever.
    virtual std::shared_ptr<SoundChannel> Play(const QString& name, double volume = 1.0, double pan = 0.0,
                                               int loops = 1) = 0;
};
