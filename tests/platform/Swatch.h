#pragma once

#include "platform/Clip.h"

#include <QColor>
#include <QPainter>

// A clip that draws itself in one colour and repaints when told, as the board's drawing and the
// typed text do.
class Swatch : public Clip {
public:
    explicit Swatch(QColor colour) : Clip(QStringLiteral("Swatch")), colour_(colour) {
        setFlag(QGraphicsItem::ItemHasNoContents, false);
        SetOwnBounds(QRectF(0, 0, 20, 20));
    }
    void Repaint(QColor colour) {
        colour_ = colour;
        update();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->fillRect(OwnBounds(), colour_);
        ++paints;
    }

    // How many times it has been painted.
    int paints = 0;

private:
    QColor colour_;
};
