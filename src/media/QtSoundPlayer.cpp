/*
 * Turns a sound name into a playing QSoundEffect and hands back a channel that can stop that one
 * play. Play gets an effect from the name's pool through Idle, stamps it with a new generation
 * number and gives the channel the same number, so an old channel has no hold on a reused effect.
 */
#include "QtSoundPlayer.h"

#include "platform/AssetLibrary.h"

#include <QFile>
#include <QPointer>
#include <QVariant>
#include <QSoundEffect>
#include <QUrl>

namespace {

constexpr int kPoolSize = 4;

class EffectChannel : public SoundChannel {
public:
    EffectChannel(QSoundEffect* effect, quint64 generation) : effect_(effect), generation_(generation) {}
    void Stop() override {
        // The effect may have been reused by a later play: stop it only while it is still ours.
        if (effect_ && effect_->property("generation").toULongLong() == generation_) effect_->stop();
    }

private:
    QPointer<QSoundEffect> effect_;
    quint64 generation_;
};

quint64 g_generation = 0;

}  // namespace

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

QSoundEffect* QtSoundPlayer::Idle(const QString& name) {
    auto& pool = pools_[name];
    for (QSoundEffect* e : pool)
        if (!e->isPlaying()) return e;
    // The pool grows on demand. A fifth overlapping play of one name finds four busy effects and
    // takes over the first in the list.
    if (pool.size() < kPoolSize) {
        auto* e = new QSoundEffect(this);
        e->setSource(QUrl(QStringLiteral("qrc") + AssetLibrary::SoundPath(name)));
        pool << e;
        return e;
    }
    // All busy: the oldest play gives way.
    QSoundEffect* e = pool.takeFirst();
    pool << e;
    e->stop();
    return e;
}

std::shared_ptr<SoundChannel> QtSoundPlayer::Play(const QString& name, double volume, double /*pan*/, int loops) {
    if (!QFile::exists(AssetLibrary::SoundPath(name))) return std::make_shared<SilentChannel>();
    QSoundEffect* e = Idle(name);
    const quint64 gen = ++g_generation;
    e->setProperty("generation", gen);
    e->setVolume(float(std::clamp(volume, 0.0, 1.0)));
    // Apart from kForever, a count below 1 is raised to 1.
    e->setLoopCount(loops == kForever ? int(QSoundEffect::Infinite) : std::max(1, loops));
    e->play();
    return std::make_shared<EffectChannel>(e, gen);
}
