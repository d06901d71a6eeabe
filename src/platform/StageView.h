#pragma once

#include <QGraphicsView>

class Stage;
class ViewScreen;

// The window onto the stage: screen pixels one to one, top-left aligned, no scroll bars. Mouse
// and first-touch-point input go to the stage's pointer dispatcher, not to Qt's item events.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    StageView(Stage& stage, ViewScreen& screen, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

public:
    // The rectangles a region of changed pixels is drawn in, one at a time: its own rectangles,
    // those lying close together joined into one (public for tests).
    static QList<QRect> PaintParts(const QRegion& region);

private:
    // Draws the given region of the event's (all of it, or less where the screen is kept).
    void PaintRegion(QPaintEvent* e, const QRegion& region);
    // Whether this paint goes to the window's own pixels, not to a picture of the view.
    bool PaintsOnScreen();

    Stage& stage_;
    ViewScreen& screen_;
};
