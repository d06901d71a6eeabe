/*
 * Paints its own bounds in one colour, whose alpha the constructor replaces with the given
 * opacity; at alpha 0 nothing is painted.
 */
#include "FilledRect.h"

#include <QPainter>

FilledRect::FilledRect(QSizeF size, QColor fill, double fillOpacity) : Clip(QStringLiteral("FilledRect")), fill_(fill) {
    fill_.setAlphaF(float(fillOpacity));
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    SetSize(size);
}

void FilledRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (fill_.alpha() > 0) painter->fillRect(OwnBounds(), fill_);
}
