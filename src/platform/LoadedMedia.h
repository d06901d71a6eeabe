#pragma once

#include "Camera.h"
#include "SoundPlayer.h"

#include <QObject>
#include <QString>
#include <future>
#include <memory>
#include <optional>

class QWidget;

// The sound player and the camera of Qt Multimedia, which live in a module of their own beside
// the app, loaded on a thread once the first page is drawn: linked into the app, Qt Multimedia
// and the audio and network libraries it brings took a good part of the time before main().
// Asked for before the module is in, they wait for it; without the module there is no sound
// and no camera.
class LoadedMedia : public QObject {
public:
    // What the module makes, through functions of these names.
    using MakeSoundPlayer = SoundPlayer* (*)();
    using MakeCamera = Camera* (*)();
    static constexpr char kMakeSoundPlayer[] = "DayTilesMakeSoundPlayer";
    static constexpr char kMakeCamera[] = "DayTilesMakeCamera";
    static constexpr char kModuleName[] = "libdaytiles-media.so";

    explicit LoadedMedia(QString modulePath);
    ~LoadedMedia() override;

    // Loads the module on a thread of its own once `viewport` has been painted.
    void LoadAfterFirstPaint(QWidget* viewport);
    SoundPlayer& Sound() { return deferredSound_; }
    Camera& Cameras() { return deferredCamera_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Module {
        MakeSoundPlayer sound = nullptr;
        MakeCamera camera = nullptr;
    };
    static Module Load(const QString& path);
    const Module& Loaded();
    SoundPlayer* Player();
    Camera* TheCamera();

    class DeferredSound : public SoundPlayer {
    public:
        explicit DeferredSound(LoadedMedia& media) : media_(media) {}
        std::shared_ptr<SoundChannel> Play(const QString& name, double volume, double pan, int loops) override;

    private:
        LoadedMedia& media_;
    };
    class DeferredCamera : public Camera {
    public:
        explicit DeferredCamera(LoadedMedia& media) : media_(media) {}
        bool SupportsCapture() const override;
        void Capture(QObject* context, Picked picked, Canceled canceled) override;

    private:
        LoadedMedia& media_;
    };

    QString path_;
    std::future<Module> loading_;
    std::optional<Module> module_;
    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<Camera> camera_;
    bool playerMade_ = false, cameraMade_ = false;
    DeferredSound deferredSound_{*this};
    DeferredCamera deferredCamera_{*this};
};
