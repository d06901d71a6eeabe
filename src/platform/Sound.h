#pragma once

#include "SoundPlayer.h"

#include <QString>
#include <memory>

// A named library sound a page keeps in a field and plays when it needs it.
class Sound {
public:
    Sound() = default;
    Sound(SoundPlayer& player, QString name) : player_(&player), name_(std::move(name)) {}
    QString Name() const { return name_; }
    std::shared_ptr<SoundChannel> Play(double volume = 1.0, int loops = 1) const {
        return player_ ? player_->Play(name_, volume, 0.0, loops) : nullptr;
    }

private:
    SoundPlayer* player_ = nullptr;
    QString name_;
};
