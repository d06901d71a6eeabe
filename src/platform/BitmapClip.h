#pragma once

#include "Clip.h"

#include <QImage>

// A clip that shows a bitmap with its top-left corner at the clip's origin, one design unit a
// pixel, smoothed. Without a bitmap it draws nothing and has no box. A bitmap with no pixel
// showing (a picture area not yet drawn into) is not drawn at all: scaled and smoothed, its
// blank pixels would cost as much as a picture's on every paint.
class BitmapClip : public Clip {
    Q_OBJECT
public:
    explicit BitmapClip(QString className = QStringLiteral("Bitmap"));
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image);
    // The bitmap to draw into; Refresh() then shows what was drawn.
    QImage& Pixels() { return image_; }
    void Refresh();
    // No pixel of the bitmap shows, as it stood at the last SetImage() or Refresh().
    bool Blank() const { return blank_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QImage image_;
    bool blank_ = true;
};
