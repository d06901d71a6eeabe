/*
 * Checks that a BitmapView paints its bitmap scaled and cut to a window, and that its kept picture
 * stays true to the bitmap. The view points to a bitmap owned by the test; after drawing into it
 * the test calls Changed, and without that a repaint at the same scale shows the old picture. Most
 * checks paint into an image and compare pixels, often against a fresh view of the same bitmap.
 * The last one runs a real scene and watches which area is repainted.
 */
#include "platform/BitmapView.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The view's picture at a scale, as the screen paints it.
QImage Paint(BitmapView& view, double scale, QSize size) {
    // Starting from transparent lets a test read from a pixel's alpha whether the view painted
    // there.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.scale(scale, scale);
    view.paint(&p, nullptr, nullptr);
    return out;
}

// Pixels that differ by more than the rounding of smoothing started at another pixel.
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts once however many channels differ: 200 against 202 is accepted, 200
            // against 203 is counted. The loops follow the size of a, so b must be at least as
            // large.
            n += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                 std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2;
        }
    return n;
}

class PlatformBitmapView : public ::testing::Test {
protected:
    PlatformBitmapView() {
        // A new QImage has undefined pixels, so it is cleared before anything is painted.
        bitmap.fill(Qt::transparent);
        QPainterPath window;
        window.addRoundedRect(QRectF(10, 10, 180, 130), 18, 18);
        view.SetWindow(window);
    }
    QImage bitmap{200, 150, QImage::Format_ARGB32};
    // Declared after the bitmap because it keeps a pointer to it, so the bitmap outlives the view.
    BitmapView view{&bitmap};
};

TEST_F(PlatformBitmapView, ShowsTheBitmapScaledThroughItsWindowOnly) {
    bitmap.fill(QColor(200, 40, 40));
    const QImage shown = Paint(view, 2.5, QSize(500, 375));
    EXPECT_EQ(view.boundingRect(), QRectF(0, 0, 200, 150));
    EXPECT_EQ(QColor(shown.pixel(250, 180)), QColor(200, 40, 40));
    EXPECT_EQ(qAlpha(shown.pixel(10, 10)), 0);    // outside the window
    // At scale 2.5 this is about 11,11 in the bitmap: inside the window's box, which starts at
    // 10,10, but some 24 away from the corner's centre at 28,28, whose radius is 18.
    EXPECT_EQ(qAlpha(shown.pixel(28, 28)), 0);    // cut by the window's round corner
    EXPECT_EQ(qAlpha(shown.pixel(480, 360)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(30, 200)), 255);
}

QPainterPath Window() {
    QPainterPath w;
    w.addRoundedRect(QRectF(10, 10, 180, 130), 18, 18);
    return w;
}

TEST_F(PlatformBitmapView, AChangedRectangleIsShownAsAFreshViewShowsIt) {
    for (const double scale : {1.0, 2.0833, 3.0}) {
        SCOPED_TRACE(scale);
        bitmap.fill(Qt::transparent);
        BitmapView shown(&bitmap);
        shown.SetWindow(Window());
        // The extra pixel makes room for a fractional size: 200 at 2.0833 is 416.66, which needs
        // 417 pixels.
        const QSize size(int(200 * scale) + 1, int(150 * scale) + 1);
        Paint(shown, scale, size);  // its first picture keeps this scale
        QPainter p(&bitmap);
        p.fillRect(QRect(40, 50, 14, 14), QColor(20, 90, 200));
        // The painter has to be finished before the view reads the bitmap.
        p.end();
        shown.Changed(QRect(40, 50, 14, 14));
        const QImage kept = Paint(shown, scale, size);
        BitmapView fresh(&bitmap);
        fresh.SetWindow(Window());
        EXPECT_EQ(Differing(kept, Paint(fresh, scale, size)), 0);
        // The point 47,57 is the middle of the filled square. Without this check, two equally
        // empty pictures would pass the comparison.
        EXPECT_GT(qAlpha(kept.pixel(int(47 * scale), int(57 * scale))), 200);

        // Without being told, the view shows the bitmap as it was.
        bitmap.fill(QColor(0, 200, 0));
        EXPECT_EQ(qAlpha(Paint(shown, scale, size).pixel(int(100 * scale), int(100 * scale))), 0);
        // Without a rectangle the whole bitmap counts as changed.
        shown.Changed();
        EXPECT_EQ(QColor(Paint(shown, scale, size).pixel(int(100 * scale), int(100 * scale))), QColor(0, 200, 0));
        // A picture at another scale is drawn from the bitmap as it is now.
        bitmap.fill(QColor(200, 0, 0));
        // At half the scale, the device point 50 * scale falls on 100 in the bitmap again, the
        // same place as above.
        EXPECT_EQ(QColor(Paint(shown, scale * 0.5, size).pixel(int(50 * scale), int(50 * scale))), QColor(200, 0, 0));
    }
}

// The view's picture at a scale, standing between whole pixels, over an opaque ground.
QImage PaintBetweenPixels(BitmapView& view, double scale, QSize size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(250, 240, 200));
    QPainter p(&out);
    // The fraction puts the view's edges between device pixels, where smoothing mixes them with
    // the ground.
    p.translate(0.37, 0.61);
    p.scale(scale, scale);
    view.paint(&p, nullptr, nullptr);
    return out;
}

TEST_F(PlatformBitmapView, AFreshViewShowsWhatAViewRefreshedEverywhereShows) {
    struct Case {
        const char* name;
        QRect stroke;  // empty: a blank board
    };
    // The last stroke runs from 0 to 16 across, so the window's left edge at 10 cuts through it.
    const Case cases[] = {
        {"a blank board", QRect()},
        {"a stroke in a corner", QRect(150, 110, 30, 20)},
        {"a stroke on the window's edge", QRect(0, 60, 16, 9)},
    };
    for (const double scale : {1.0, 2.0833, 3.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            bitmap.fill(Qt::transparent);
            if (!c.stroke.isEmpty()) {
                QPainter p(&bitmap);
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(QColor(30, 160, 60, 230));
                p.setPen(Qt::NoPen);
                p.drawEllipse(c.stroke);
            }
            // Two pixels more, since the shift by a fraction adds to the rounded-down size.
            const QSize size(int(200 * scale) + 2, int(150 * scale) + 2);
            BitmapView fresh(&bitmap);
            fresh.SetWindow(Window());
            BitmapView everywhere(&bitmap);
            everywhere.SetWindow(Window());
            // This first paint gives the view a picture to keep, so the Changed that follows
            // refreshes an existing one, unlike the fresh view, which builds its first.
            PaintBetweenPixels(everywhere, scale, size);
            everywhere.Changed();
            const QImage expected = PaintBetweenPixels(everywhere, scale, size);
            // Smoothing started at other pixels rounds a step apart here and there.
            const QImage shown = PaintBetweenPixels(fresh, scale, size);
            EXPECT_EQ(Differing(shown, expected), 0);
            // A blank board allows no tolerance: painting it must leave every pixel of the ground
            // exactly as it was.
            if (c.stroke.isEmpty()) {
                QImage ground(size, QImage::Format_ARGB32_Premultiplied);
                ground.fill(QColor(250, 240, 200));
                EXPECT_EQ(shown, ground);
                EXPECT_EQ(expected, ground);
            }
        }
    }
}

TEST_F(PlatformBitmapView, ViewsThroughDifferentWindowsEachShowTheirOwn) {
    bitmap.fill(QColor(200, 40, 40));
    QPainterPath left;
    left.addRect(QRectF(0, 0, 100, 150));
    const double scale = 2.0833;
    const QSize size(420, 315);
    // In bitmap units this is 5,75, left of the round window, which starts at 10; the next point,
    // 150,75, is right of the left window, which ends at 100.
    const QPoint inLeftOnly(int(5 * scale), int(75 * scale));
    const QPoint inRoundOnly(int(150 * scale), int(75 * scale));
    // The second round makes new views after both windows have been painted, so a picture taken
    // over from a view with another window would be noticed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        BitmapView throughRound(&bitmap);
        throughRound.SetWindow(Window());
        const QImage a = Paint(throughRound, scale, size);
        BitmapView throughLeft(&bitmap);
        throughLeft.SetWindow(left);
        const QImage b = Paint(throughLeft, scale, size);
        EXPECT_EQ(qAlpha(a.pixel(inRoundOnly)), 255);
        EXPECT_EQ(qAlpha(a.pixel(inLeftOnly)), 0);
        EXPECT_EQ(qAlpha(b.pixel(inRoundOnly)), 0);
        EXPECT_EQ(qAlpha(b.pixel(inLeftOnly)), 255);
    }
}

// Records the region of every paint of a widget.
class PaintRegions : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the event go on to the viewport, so watching does not stop the
        // painting.
        return false;
    }
    QList<QRegion> regions;
};

TEST_F(PlatformBitmapView, AChangeRepaintsOnlyItsOwnPlaceOnAScreenThatAllowsIt) {
    QGraphicsScene scene(0, 0, 400, 300);
    auto* v = new BitmapView(&bitmap);
    v->setPos(100, 100);
    // The scene takes ownership of the item, so it is not deleted here.
    scene.addItem(v);
    QGraphicsView window(&scene);
    window.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // With no frame or scroll bars and a window as large as the scene, scene coordinates equal
    // viewport coordinates, which the last check relies on.
    window.setFrameStyle(0);
    window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.resize(400, 300);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.show();
    PaintRegions paints;
    window.viewport()->installEventFilter(&paints);
    // Lets the paints caused by showing the window happen first; the list is then cleared so that
    // it holds just those of the change.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    paints.regions.clear();
    v->Changed(QRect(40, 50, 14, 14));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(paints.regions.isEmpty());
    QRect all;
    for (const QRegion& r : paints.regions) all |= r.boundingRect();
    // The changed square lands at 100 + 40, 100 + 50, so 140,150 with side 14. The allowed area
    // adds a margin of 10 on each side for smoothing.
    EXPECT_TRUE(QRect(130, 140, 34, 34).contains(all)) << all.x() << "," << all.y() << " " << all.width() << "x" << all.height();
}

}  // namespace
