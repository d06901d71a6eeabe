/*
 * Loads the media module in the background after the first paint and makes its sound player and
 * camera on first use. The deferred objects forward to Player and TheCamera, which both go through
 * Loaded; that takes the background result, waiting if needed, or loads on the spot when no thread
 * was started.
 */
#include "LoadedMedia.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

LoadedMedia::LoadedMedia(QString modulePath) : path_(std::move(modulePath)) {}

// A load still running is waited for here, as a future from std::async blocks when destroyed.
LoadedMedia::~LoadedMedia() = default;

void LoadedMedia::LoadAfterFirstPaint(QWidget* viewport) { viewport->installEventFilter(this); }

bool LoadedMedia::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Started once the paint is done and shown.
        QTimer::singleShot(0, this, [this] {
            if (!loading_.valid() && !module_) loading_ = std::async(std::launch::async, &LoadedMedia::Load, path_);
        });
    }
    return false;
}

LoadedMedia::Module LoadedMedia::Load(const QString& path) {
    // Kept loaded: what it makes lives until the app ends.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {};
    // A function the module lacks comes back null, so the other one stays usable.
    return {reinterpret_cast<MakeSoundPlayer>(dlsym(handle, kMakeSoundPlayer)),
            reinterpret_cast<MakeCamera>(dlsym(handle, kMakeCamera))};
}

const LoadedMedia::Module& LoadedMedia::Loaded() {
    // A future gives its result only once, so it is kept in module_. A failed load is kept too, as
    // two null functions, and not tried again.
    if (!module_) module_ = loading_.valid() ? loading_.get() : Load(path_);
    return *module_;
}

SoundPlayer* LoadedMedia::Player() {
    // The flag, not the pointer, marks the attempt: a missing player is not asked for again.
    if (!playerMade_) {
        playerMade_ = true;
        if (const MakeSoundPlayer make = Loaded().sound) player_.reset(make());
    }
    return player_.get();
}

Camera* LoadedMedia::TheCamera() {
    if (!cameraMade_) {
        cameraMade_ = true;
        if (const MakeCamera make = Loaded().camera) camera_.reset(make());
    }
    return camera_.get();
}

std::shared_ptr<SoundChannel> LoadedMedia::DeferredSound::Play(const QString& name, double volume, double pan,
                                                               int loops) {
    SoundPlayer* player = media_.Player();
    return player ? player->Play(name, volume, pan, loops) : std::make_shared<SilentChannel>();
}

bool LoadedMedia::DeferredCamera::SupportsCapture() const {
    const Camera* camera = media_.TheCamera();
    return camera && camera->SupportsCapture();
}

void LoadedMedia::DeferredCamera::Capture(QObject* context, Picked picked, Canceled canceled) {
    if (Camera* camera = media_.TheCamera()) camera->Capture(context, std::move(picked), std::move(canceled));
    else if (canceled) canceled();
}
