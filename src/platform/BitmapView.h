#pragma once

#include "Clip.h"

#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

// Shows a bitmap that the page draws into, one bitmap pixel per local unit, smoothed, seen
// through an optional window. The bitmap belongs to the page; after drawing into it the page
// names the changed rectangle, and only that part is scaled again and repainted: the screen's
// picture of the bitmap is kept at screen resolution, so a frame during a stroke blits it and
// rescales a few stamps' worth of pixels, whatever the screen's size.
class BitmapView : public Clip {
    Q_OBJECT
public:
    explicit BitmapView(const QImage* bitmap, QString className = QStringLiteral("BitmapView"));

    // The window through which the bitmap is seen, in local coordinates; empty: all of it.
    void SetWindow(const QPainterPath& window);
    // The bitmap changed within this rectangle (bitmap pixels); a null rectangle: everywhere.
    void Changed(const QRect& rect = QRect());

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void PaintDirect(QPainter& painter) const;
    void Rebuild(const QTransform& scale);
    void Refresh(const QRect& rect);

    const QImage* bitmap_;
    QPainterPath window_;
    QImage screen_;      // the bitmap as the screen shows it: scaled, smoothed, cut to the window
    QImage windowMask_;  // the window's coverage at screen resolution
    QTransform scale_;   // bitmap to screen_
    QRegion stale_;      // bitmap pixels whose screen picture is out of date
    QRect drawn_;        // where screen_ may hold pixels that are not clear
};
