#include "platform/LoadedMedia.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool ModuleLoaded() {
    void* handle = dlopen(DAYTILES_FAKE_MEDIA, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

QStringList Played() {
    void* handle = dlopen(DAYTILES_FAKE_MEDIA, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return {};
    const auto played = reinterpret_cast<const QStringList* (*)()>(dlsym(handle, "DayTilesPlayed"));
    const QStringList list = played ? *played() : QStringList();
    dlclose(handle);
    return list;
}

// The module is loaded after the view's first paint, on a thread; then the sounds and the camera
// are its own. The cases run in this order, in one process or each in its own.
TEST(LoadedMedia, LoadsTheModuleOnceTheViewIsPaintedAndPlaysAndCapturesThroughIt) {
    if (ModuleLoaded()) GTEST_SKIP() << "loaded by an earlier case";
    QWidget view;
    view.resize(40, 30);
    LoadedMedia media(QStringLiteral(DAYTILES_FAKE_MEDIA));
    media.LoadAfterFirstPaint(&view);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModuleLoaded()) << "not before the paint";
    view.grab();
    const QDeadlineTimer deadline(10000);
    while (!ModuleLoaded() && !deadline.hasExpired()) QCoreApplication::processEvents();
    ASSERT_TRUE(ModuleLoaded());

    ASSERT_NE(media.Sound().Play(QStringLiteral("EN_Monday")), nullptr);
    EXPECT_EQ(Played(), QStringList{QStringLiteral("EN_Monday")});
    EXPECT_TRUE(media.Cameras().SupportsCapture());
    QString still;
    bool canceled = false;
    media.Cameras().Capture(nullptr, [&](PictureSource s) { still = s.file; }, [&] { canceled = true; });
    EXPECT_EQ(still, QStringLiteral("still.jpg"));
    EXPECT_FALSE(canceled);
}

// A sound asked for before any paint loads the module there and then.
TEST(LoadedMedia, APlayBeforeThePaintLoadsTheModuleAtOnce) {
    LoadedMedia media(QStringLiteral(DAYTILES_FAKE_MEDIA));
    const int before = int(Played().size());
    media.Sound().Play(QStringLiteral("UN_Droplet"), 1, 0, SoundPlayer::kForever);
    ASSERT_TRUE(ModuleLoaded());
    ASSERT_EQ(Played().size(), before + 1);
    EXPECT_EQ(Played().last(), QStringLiteral("UN_Droplet"));
}

// Without the module the app plays nothing and has no camera; a capture asked for all the same
// is canceled.
TEST(LoadedMedia, WithoutTheModuleThereIsSilenceAndNoCamera) {
    QWidget view;
    view.resize(40, 30);
    LoadedMedia media(QStringLiteral("/nonexistent/") + QLatin1String(LoadedMedia::kModuleName));
    media.LoadAfterFirstPaint(&view);
    view.grab();
    QCoreApplication::processEvents();
    const std::shared_ptr<SoundChannel> channel = media.Sound().Play(QStringLiteral("EN_Monday"));
    ASSERT_NE(channel, nullptr);
    channel->Stop();
    EXPECT_FALSE(media.Cameras().SupportsCapture());
    bool picked = false, canceled = false;
    media.Cameras().Capture(nullptr, [&](PictureSource) { picked = true; }, [&] { canceled = true; });
    EXPECT_FALSE(picked);
    EXPECT_TRUE(canceled);
}

}  // namespace
