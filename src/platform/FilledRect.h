#pragma once

#include "Clip.h"

#include <QColor>

// A plain filled rectangle from (0, 0), as veils and input catchers need.
class FilledRect : public Clip {
    Q_OBJECT
public:
    FilledRect(QSizeF size, QColor fill, double fillOpacity = 1.0);
    void SetSize(QSizeF size) { SetOwnBounds(QRectF(QPointF(), size)); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QColor fill_;
};
