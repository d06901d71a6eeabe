#include "StageView.h"

#include "Screen.h"
#include "Stage.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>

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
