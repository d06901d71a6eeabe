#include "StageView.h"

#include "Screen.h"
#include "Stage.h"
#include "VeilBackdrop.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QTouchEvent>

namespace {

// Two rectangles are drawn as one when the pixels between them cost less than a pass of its own.
constexpr qint64 kPassPixels = 16 * 1024;

qint64 Area(const QRect& r) { return qint64(r.width()) * r.height(); }

}  // namespace

StageView::StageView(Stage& stage, ViewScreen& screen, QWidget* parent)
    : QGraphicsView(&stage, parent), stage_(stage), screen_(screen) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // No smooth pixmap transform by default: with it Qt's raster engine blends even an unscaled
    // blit span by span and hands the spans to its thread pool, which costs more than the blit.
    // The few drawings that scale or turn a bitmap ask for smoothing themselves.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Only what changed is drawn again: a swinging pendulum costs its own few pixels, not a screen.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setBackgroundBrush(QColor(0x2E, 0x3A, 0x59));
    // The background brush fills whatever is drawn again, so the viewport's own fill beneath it
    // (Qt's default for a scroll area) would only cost a second pass over the same pixels.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setSceneRect(0, 0, screen.Size().width(), screen.Size().height());
}

void StageView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) stage_.Dispatcher().Press(mapToScene(e->position().toPoint()));
}

void StageView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void StageView::mouseMoveEvent(QMouseEvent* e) {
    if (stage_.Dispatcher().IsPressed()) stage_.Dispatcher().Move(mapToScene(e->position().toPoint()));
}

void StageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && stage_.Dispatcher().IsPressed())
        stage_.Dispatcher().Release(mapToScene(e->position().toPoint()));
}

bool StageView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->points().isEmpty()) return true;
        // Only the first finger counts; a second finger on the glass changes nothing.
        const QEventPoint& p = t->points().first();
        const QPointF pos = mapToScene(p.position().toPoint());
        if (p.state() == QEventPoint::Pressed) stage_.Dispatcher().Press(pos);
        else if (p.state() == QEventPoint::Released) stage_.Dispatcher().Release(pos);
        else stage_.Dispatcher().Move(pos);
        return true;
    }
    case QEvent::TouchCancel:
        stage_.Dispatcher().CancelGrab();
        return true;
    default:
        return QGraphicsView::viewportEvent(e);
    }
}

void StageView::resizeEvent(QResizeEvent* e) {
    QGraphicsView::resizeEvent(e);
    setSceneRect(0, 0, e->size().width(), e->size().height());
    screen_.SetSize(QSizeF(e->size()));
}

void StageView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) stage_.Dispatcher().CancelGrab();
    QGraphicsView::changeEvent(e);
}

void StageView::focusOutEvent(QFocusEvent* e) {
    stage_.Dispatcher().CancelGrab();
    QGraphicsView::focusOutEvent(e);
}

QList<QRect> StageView::PaintParts(const QRegion& region) {
    QList<QRect> parts(region.begin(), region.end());
    for (bool joined = true; joined && parts.size() > 1;) {
        joined = false;
        for (qsizetype i = 0; i < parts.size() && !joined; ++i)
            for (qsizetype j = i + 1; j < parts.size() && !joined; ++j) {
                const QRect both = parts[i] | parts[j];
                if (Area(both) > Area(parts[i]) + Area(parts[j]) + kPassPixels) continue;
                parts[i] = both;
                parts.removeAt(j);
                joined = true;
            }
    }
    return parts;
}

void StageView::paintEvent(QPaintEvent* e) {
    // While a veil fades, the page beneath it is one picture: blitted as the background.
    VeilBackdrop* backdrop = stage_.Backdrop();
    if (!backdrop) {
        PaintRegion(e, e->region());
        return;
    }
    backdrop->BeginPaint(viewport(), e->region(), renderHints(), PaintsOnScreen());
    // The screen keeps what the fade does not change (a dialog's opaque middle).
    const QRegion painted = e->region() - backdrop->Unchanged();
    PaintRegion(e, painted);
    if (backdrop->EndPaint(painted)) {
        PaintRegion(e, e->region());
        backdrop->EndPaint(e->region());
    }
}

bool StageView::PaintsOnScreen() {
    QBackingStore* store = window()->backingStore();
    QPainter probe(viewport());
    return store && probe.paintEngine() && probe.paintEngine()->paintDevice() == store->paintDevice();
}

void StageView::drawBackground(QPainter* painter, const QRectF& rect) {
    VeilBackdrop* backdrop = stage_.Backdrop();
    const auto drawDefault = [this, backdrop](QPainter* p, const QRectF& r) {
        // Where a page's opaque background picture stands as it was drawn, filling beneath it
        // would only be drawn over again: on the screen, and in the veil's picture of the page,
        // where it is drawn at the same pixels.
        const bool view = p->device() == viewport() || (backdrop && backdrop->Records(p));
        const QRegion cover = view && viewportTransform().isIdentity() ? stage_.Cover(viewport()) : QRegion();
        if (cover.isEmpty()) {
            QGraphicsView::drawBackground(p, r);
            return;
        }
        for (const QRect& bare : QRegion(r.toAlignedRect()) - cover) QGraphicsView::drawBackground(p, bare);
    };
    if (backdrop) backdrop->DrawBackground(painter, rect, drawDefault);
    else drawDefault(painter, rect);
}

void StageView::PaintRegion(QPaintEvent* e, const QRegion& region) {
    // Qt's raster engine blends a picture in one piece only under a clip of one rectangle; under
    // a clip of several (a letter falling here, the cart gliding there) it blends span by span
    // through its thread pool, which costs more than the pixels. So each part of the changed
    // region is drawn on its own, under a clip of its one rectangle.
    const bool whole = region == e->region();
    if (region.isEmpty()) return;
    VeilBackdrop* backdrop = stage_.Backdrop();
    // The backdrop's picture is drawn along with a part of its own.
    const QRect recording = backdrop ? backdrop->Recording() : QRect();
    if (whole && region.rectCount() < 2 && (recording.isEmpty() || region.boundingRect() == recording)) {
        if (backdrop) backdrop->BeginPart(region.boundingRect());
        QGraphicsView::paintEvent(e);
        if (backdrop) backdrop->EndPart();
        return;
    }
    QPaintEngine* engine = nullptr;
    {
        QPainter probe(viewport());
        engine = probe.paintEngine();
    }
    if (!engine) {
        if (backdrop) backdrop->BeginPart(e->region().boundingRect());
        QGraphicsView::paintEvent(e);
        if (backdrop) backdrop->EndPart();
        return;
    }
    // The engine's clip is in the window's coordinates, as the widget system set it.
    const QPoint offset = viewport()->mapTo(window(), QPoint());
    // Parts of a region less than the event's are not joined: what lies between them is kept.
    const QRegion rest = recording.isEmpty() ? region : region - recording;
    QList<QRect> parts = whole ? PaintParts(rest) : QList<QRect>(rest.begin(), rest.end());
    if (!recording.isEmpty()) parts.prepend(recording);
    for (const QRect& r : parts) {
        engine->setSystemClip(QRegion(r.translated(offset)));
        QPaintEvent part(r);
        if (backdrop) backdrop->BeginPart(r);
        QGraphicsView::paintEvent(&part);
        if (backdrop) backdrop->EndPart();
    }
    engine->setSystemClip(e->region().translated(offset));
}
