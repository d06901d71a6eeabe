/*
 * Keeps one ordered log of sound starts and stops: Play appends a start and hands out a channel
 * whose Stop appends to the same log.
 */
#include "RecordingSoundPlayer.h"

namespace {

class RecordedChannel : public SoundChannel {
public:
    RecordedChannel(std::shared_ptr<std::vector<RecordingSoundPlayer::Event>> log, QString name)
        : log_(std::move(log)), name_(std::move(name)) {}
    void Stop() override {
        // A repeated Stop adds nothing, so a channel logs one stop at most.
        if (stopped_) return;
        stopped_ = true;
        log_->push_back({true, name_, 0, 0});
    }

private:
    // Shared, so a channel kept by a page may outlive the player.
    std::shared_ptr<std::vector<RecordingSoundPlayer::Event>> log_;
    QString name_;
    bool stopped_ = false;
};

}  // namespace

std::shared_ptr<SoundChannel> RecordingSoundPlayer::Play(const QString& name, double volume, double, int loops) {
    events_->push_back({false, name, volume, loops});
    // An unknown name is still logged and still gets a channel.
    if (known_ && !known_(name)) missing_ << name;
    return std::make_shared<RecordedChannel>(events_, name);
}

QStringList RecordingSoundPlayer::Played() const {
    QStringList out;
    for (const Event& e : *events_)
        if (!e.stop) out << e.name;
    return out;
}

std::vector<RecordingSoundPlayer::Event> RecordingSoundPlayer::TakeNew() {
    // With taken_ at 2 and five events logged, this copies the last three; taken_ then becomes 5.
    std::vector<Event> out(events_->begin() + std::ptrdiff_t(std::min(taken_, events_->size())), events_->end());
    taken_ = events_->size();
    return out;
}
