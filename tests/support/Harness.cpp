#include "Harness.h"

#include "app/AppRoot.h"
#include "app/Page.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "routes/RouteTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr int kFrameMs = 16;

}  // namespace

AssetLibrary& Harness::Assets() {
    static AssetLibrary library;
    return library;
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options)
    : driver_(std::make_unique<ManualAnimationDriver>()),
      clock_(std::make_unique<TestClock>(*driver_, options.now)),
      sounds_([](const QString& name) { return Assets().HasSound(name); }),
      screen_(QSizeF(options.screen)) {
    driver_->install();
    const QString folder = options.storage.isEmpty() ? temp_.path() : options.storage;
    storage_ = std::make_unique<FaultyStorage>(folder, trace_);
    gallery_ = std::make_unique<ScriptedGallery>(QDir(folder).filePath(QStringLiteral("gallery")), *clock_, trace_);
    Gallery& gallery = options.gallery ? *options.gallery : *gallery_;
    ImageCodec& images = options.images ? *options.images : images_;
    services_ = std::make_unique<Services>(Services{Assets(), address_, *clock_, *storage_, sounds_, screen_, trace_,
                                                    random_, gallery, images, camera_});
    root_ = std::make_unique<AppRoot>(*services_, RouteTable());
    stage_.SetRoot(root_.get());
    stage_.setSceneRect(0, 0, options.screen.width(), options.screen.height());
}

Harness::~Harness() {
    stage_.removeItem(root_.get());
    root_.reset();
    // Pages retired during the test are deleted on the event loop; the animation clock settles
    // before the driver goes, so no running clock carries its time into the next test.
    for (int i = 0; i < 3; ++i) ProcessEvents();
    driver_->uninstall();
    // No picture is still being rendered once the test is over, nor when the process exits.
    Assets().StopRenderingAhead();
}

void Harness::ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::Start() {
    root_->Start();
    // Two frames for the start-up, then the address store's 10 ms initialisation tick.
    for (int i = 0; i < 100 && !root_->CurrentPage(); ++i) Advance(kFrameMs);
}

void Harness::Advance(int ms) {
    ProcessEvents();
    while (ms > 0) {
        const int step = std::min(kFrameMs, ms);
        driver_->Step(step);
        ms -= step;
        ProcessEvents();
    }
}

QPointF Harness::ToStage(QPointF design) const {
    return QPointF(root_->PageOffset() + design.x() * root_->factor, design.y() * root_->factor);
}

QPointF Harness::CentreOf(const Clip* clip) const { return clip->mapRectToScene(clip->Bounds(clip)).center(); }

void Harness::PressStage(QPointF p) { stage_.Dispatcher().Press(p); }
void Harness::MoveStage(QPointF p) { stage_.Dispatcher().Move(p); }
void Harness::ReleaseStage(QPointF p) { stage_.Dispatcher().Release(p); }

void Harness::Press(double x, double y) { PressStage(ToStage({x, y})); }
void Harness::Move(double x, double y) { MoveStage(ToStage({x, y})); }
void Harness::Release(double x, double y) { ReleaseStage(ToStage({x, y})); }

void Harness::TapStage(QPointF p) {
    PressStage(p);
    ReleaseStage(p);
}

void Harness::DragStage(QPointF from, QPointF to) {
    PressStage(from);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        Advance(kFrameMs);
        MoveStage(from + (to - from) * (double(i) / kSteps));
    }
    ReleaseStage(to);
}

void Harness::Tap(double x, double y) { TapStage(ToStage({x, y})); }

void Harness::Drag(double x1, double y1, double x2, double y2) { DragStage(ToStage({x1, y1}), ToStage({x2, y2})); }

Clip* Harness::Find(const QString& path) const {
    if (path.startsWith('/')) return root_->Find(path.mid(1));
    Page* page = root_->CurrentPage();
    return page ? page->Find(path) : nullptr;
}

void Harness::TapClip(const QString& path) {
    Clip* c = Find(path);
    // A misspelt or vanished name must not pass for "the tap changed nothing".
    if (!c) {
        ADD_FAILURE() << "no clip at " << path.toStdString() << " on " << PageClass().toStdString();
        return;
    }
    TapStage(CentreOf(c));
}

QString Harness::PageClass() const {
    Page* page = root_->CurrentPage();
    return page ? page->ClassName() : QString();
}

QImage Harness::Shot() {
    // Qt hands the scene's changes to its drawing on the next turn of the event loop, before any
    // frame is painted; a shot taken in between sees them as that frame would.
    QCoreApplication::sendPostedEvents(&stage_, QEvent::MetaCall);
    const QSize size = screen_.Size().toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x2E, 0x3A, 0x59));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    stage_.render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return image;
}
