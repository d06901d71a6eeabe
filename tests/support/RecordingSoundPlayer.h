#pragma once

#include "platform/SoundPlayer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Records every sound started and stopped instead of playing it.
class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Event {
        bool stop = false;
        QString name;
        double volume = 1;
        int loops = 1;
    };

    // Names the library has; a play of any other name is recorded as missing as well.
    explicit RecordingSoundPlayer(std::function<bool(const QString&)> known = {}) : known_(std::move(known)) {}

    std::shared_ptr<SoundChannel> Play(const QString& name, double volume, double pan, int loops) override;

    const std::vector<Event>& Events() const { return *events_; }
    // The names played, in order.
    QStringList Played() const;
    QStringList Missing() const { return missing_; }
    // Events since the last call.
    std::vector<Event> TakeNew();
    void Clear() {
        events_->clear();
        taken_ = 0;
    }

private:
    std::function<bool(const QString&)> known_;
    std::shared_ptr<std::vector<Event>> events_ = std::make_shared<std::vector<Event>>();
    QStringList missing_;
    size_t taken_ = 0;
};
