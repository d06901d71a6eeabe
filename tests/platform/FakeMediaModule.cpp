// A stand-in for the media module, for the tests of its loading: its player lists the sounds
// played, and its camera takes one still at once.
#include "platform/Camera.h"
#include "platform/SoundPlayer.h"

#include <QStringList>

namespace {

QStringList g_played;

class Channel : public SoundChannel {
public:
    void Stop() override {}
};

class Player : public SoundPlayer {
public:
    std::shared_ptr<SoundChannel> Play(const QString& name, double, double, int) override {
        g_played << name;
        return std::make_shared<Channel>();
    }
};

class Still : public Camera {
public:
    bool SupportsCapture() const override { return true; }
    void Capture(QObject*, Picked picked, Canceled) override { picked(PictureSource{QStringLiteral("still.jpg"), {}}); }
};

}  // namespace

extern "C" SoundPlayer* DayTilesMakeSoundPlayer() { return new Player; }

extern "C" Camera* DayTilesMakeCamera() { return new Still; }

extern "C" const QStringList* DayTilesPlayed() { return &g_played; }
