#pragma once

#include "Clip.h"

#include <QImage>

// A clip that shows a bitmap with its top-left corner at the clip's origin, one design unit a
// pixel, smoothed. Without a bitmap it draws nothing and has no box.
class BitmapClip : public Clip {
    Q_OBJECT
public:
    explicit BitmapClip(QString className = QStringLiteral("Bitmap"));
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image);
    // The bitmap to draw into; Refresh() then shows what was drawn.
    QImage& Pixels() { return image_; }
    void Refresh() { update(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QImage image_;
};
