/*
 * Exercises sound playback through a recording player that logs plays and stops as events, and
 * through the Qt-backed player with whatever is bundled under :/sounds. Play hands back a shared
 * channel, and stopping goes through that channel, not the player. A channel can therefore be
 * stopped twice or after its player is gone, and the tests do both.
 */
#include "RecordingSoundPlayer.h"
#include "platform/AssetLibrary.h"
#include "media/QtSoundPlayer.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <gtest/gtest.h>

namespace {

TEST(PlatformRecordingSound, RecordsPlaysAndOneStopPerChannel) {
    RecordingSoundPlayer player([](const QString& name) { return name != "Unknown"; });
    auto a = player.Play("EN_Monday", 0.5, 0, 1);
    auto b = player.Play("UN_Droplet", 1, 0, SoundPlayer::kForever);
    player.Play("Unknown", 1, 0, 1);
    b->Stop();
    b->Stop();
    a->Stop();

    // Three plays and two stops: the second b->Stop() adds no event. Stops are logged in call
    // order, so b's is at index 3 and a's at index 4.
    ASSERT_EQ(player.Events().size(), 5u);
    const auto& e = player.Events();
    EXPECT_FALSE(e[0].stop);
    EXPECT_EQ(e[0].name, "EN_Monday");
    EXPECT_DOUBLE_EQ(e[0].volume, 0.5);
    EXPECT_EQ(e[1].loops, SoundPlayer::kForever);
    EXPECT_TRUE(e[3].stop);
    EXPECT_EQ(e[3].name, "UN_Droplet");
    EXPECT_TRUE(e[4].stop);
    EXPECT_EQ(e[4].name, "EN_Monday");
    EXPECT_EQ(player.Played(), (QStringList{"EN_Monday", "UN_Droplet", "Unknown"}));
    // A name the predicate rejects is still logged as a play; it is listed here as well.
    EXPECT_EQ(player.Missing(), QStringList{"Unknown"});

    // The first take returns all five events; the next returns only what was logged since.
    EXPECT_EQ(player.TakeNew().size(), 5u);
    player.Play("ErrorSound", 1, 0, 1);
    const auto fresh = player.TakeNew();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].name, "ErrorSound");
}

TEST(PlatformRecordingSound, AChannelMayOutliveItsPlayer) {
    std::shared_ptr<SoundChannel> channel;
    {
        RecordingSoundPlayer player;
        channel = player.Play("EN_Monday", 1, 0, 1);
    }
    // The player was destroyed with the block above, so Stop must not reach back into it.
    channel->Stop();
    channel->Stop();
}

TEST(PlatformSound, ANamedSoundPlaysThroughItsPlayer) {
    RecordingSoundPlayer player;
    const Sound none;
    // A default-constructed Sound has no player and returns null, unlike the Qt player, which
    // returns a channel even for an unknown name.
    EXPECT_EQ(none.Play(), nullptr);
    const Sound chime(player, QStringLiteral("CorrectSound"));
    EXPECT_NE(chime.Play(0.3, 2), nullptr);
    ASSERT_EQ(player.Events().size(), 1u);
    EXPECT_EQ(player.Events()[0].name, "CorrectSound");
    EXPECT_DOUBLE_EQ(player.Events()[0].volume, 0.3);
    EXPECT_EQ(player.Events()[0].loops, 2);
}

// No audio device here: every play is silence, never an error.
TEST(PlatformQtSound, UnknownNamesAndMissingDevicesAreSilent) {
    auto player = std::make_unique<QtSoundPlayer>();
    auto unknown = player->Play(QStringLiteral("NoSuchSound"), 1, 0, 1);
    ASSERT_NE(unknown, nullptr);
    unknown->Stop();
    unknown->Stop();

    const QStringList bundled = QDir(QStringLiteral(":/sounds")).entryList(QDir::Files);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    if (!bundled.isEmpty()) {
        const QString name = QFileInfo(bundled.first()).completeBaseName();
        ASSERT_TRUE(QFile::exists(AssetLibrary::SoundPath(name)));
        // More plays than one sound's pool holds, overlapping.
        for (int i = 0; i < 6; ++i) channels.push_back(player->Play(name, 2.0, 0, i % 2 ? SoundPlayer::kForever : 1));
        // Plays 1, 3 and 5 loop forever, yet the sixth still gets a channel.
        for (auto& c : channels) ASSERT_NE(c, nullptr);
        channels.front()->Stop();
    }
    // The effects load their files on a thread of Qt's own; let that I/O end before the player
    // goes, so the process does not end with a load half done.
    QDeadlineTimer deadline(5000);
    // An effect that stays Null keeps this true, so the deadline is what bounds the wait.
    auto loading = [&] {
        for (const QSoundEffect* e : player->findChildren<QSoundEffect*>())
            if (e->status() == QSoundEffect::Loading || e->status() == QSoundEffect::Null) return true;
        return false;
    };
    while (loading() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    player.reset();
    for (auto& c : channels) c->Stop();
}

}  // namespace
