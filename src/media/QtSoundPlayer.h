#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>
#include <QObject>
#include <QVector>

class QSoundEffect;

// Plays the bundled WAV files through Qt Multimedia. One QSoundEffect cannot overlap itself, so
// each sound keeps a small pool of effects and a new play takes an idle one.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    std::shared_ptr<SoundChannel> Play(const QString& name, double volume, double pan, int loops) override;

private:
    QSoundEffect* Idle(const QString& name);
    QHash<QString, QVector<QSoundEffect*>> pools_;
};
