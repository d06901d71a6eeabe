#pragma once

#include "FaultyStorage.h"
#include "ManualAnimationDriver.h"
#include "Printers.h"
#include "RecordingSoundPlayer.h"
#include "RecordingTrace.h"
#include "ScriptedPictures.h"
#include "ScriptedRandom.h"
#include "TestClock.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/FolderGallery.h"
#include "platform/ImageCodec.h"
#include "platform/Screen.h"
#include "platform/Services.h"
#include "platform/Stage.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <memory>

class AppRoot;
class AssetLibrary;
class Clip;

// Runs the real AppRoot on an offscreen stage with test services: a test clock, a storage
// folder of its own, a recording sound player and virtual time. Pointer positions are given in
// page design coordinates (1024 by 768) and mapped through the factor and the page offset.
class Harness {
public:
    struct Options {
        QSize screen{1024, 768};
        QDateTime now = QDateTime(QDate(2026, 12, 26), QTime(10, 0));
        QString storage;  // empty: a fresh temporary folder
        Gallery* gallery = nullptr;  // a test's own gallery; none: pictures go to <storage>/gallery
        ImageCodec* images = nullptr;  // a test's own decoder; none: the app's, one event-loop turn late
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs start-up up to the first page.
    void Start();
    // Advances virtual time in frame-sized steps, running timers, tweens and frames as they fall due.
    void Advance(int ms);

    // Pointer input at page design coordinates.
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    void Tap(double x, double y);
    void Drag(double x1, double y1, double x2, double y2);
    // The same at stage (screen pixel) coordinates.
    void PressStage(QPointF p);
    void MoveStage(QPointF p);
    void ReleaseStage(QPointF p);
    void TapStage(QPointF p);
    // Press, ten moves a frame apart, release.
    void DragStage(QPointF from, QPointF to);
    // The stage point of a design point, and the design point at the centre of a clip.
    QPointF ToStage(QPointF design) const;
    QPointF CentreOf(const Clip* clip) const;  // in stage pixels

    // A clip by instance names from the shown page down ("newwidget/panel/ok"), or from the root
    // when the path starts with "/".
    Clip* Find(const QString& path) const;
    // Taps the centre of the clip at the path; a path that names no clip fails the test.
    void TapClip(const QString& path);

    AppRoot& Root() { return *root_; }
    Stage& StageScene() { return stage_; }
    Services& Svc() { return *services_; }
    AddressStore& Address() { return address_; }
    QString AddressText() const { return address_.Value(); }
    QString PageClass() const;
    TestClock& Clock() { return *clock_; }
    RecordingSoundPlayer& Sounds() { return sounds_; }
    RecordingTrace& Traces() { return trace_; }
    AppStorage& Storage() { return *storage_; }
    ScriptedRandom& RandomSource() { return random_; }
    // The same storage, with writes and removals that can be made to fail.
    FaultyStorage& Faults() { return *storage_; }
    // What the next gallery browse and camera capture give (none is supported until told).
    PickScript& Browsing() { return gallery_->script; }
    PickScript& Capturing() { return camera_.script; }
    // Where the harness's own gallery writes its pictures.
    QString GalleryFolder() const { return gallery_->Folder(); }
    ViewScreen& ScreenSurface() { return screen_; }
    ManualAnimationDriver& Driver() { return *driver_; }
    QImage Shot();

    static AssetLibrary& Assets();

private:
    void ProcessEvents();

    std::unique_ptr<ManualAnimationDriver> driver_;
    std::unique_ptr<TestClock> clock_;
    QTemporaryDir temp_;
    RecordingTrace trace_;
    RecordingSoundPlayer sounds_;
    std::unique_ptr<FaultyStorage> storage_;
    AddressStore address_;
    ViewScreen screen_;
    ScriptedRandom random_{7};
    std::unique_ptr<ScriptedGallery> gallery_;
    ScriptedCamera camera_;
    QtImageCodec images_;
    std::unique_ptr<Services> services_;
    Stage stage_;
    std::unique_ptr<AppRoot> root_;
};
