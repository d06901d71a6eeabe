#include "PictureCache.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cmath>
#include <iterator>

namespace {

double RatioOf(const QPainter& painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

// The area's corner in screen pixels.
QPointF CornerOf(const QPainter& painter, const QRectF& area) {
    return painter.worldTransform().map(area.topLeft()) * RatioOf(painter);
}

}  // namespace

QSize PictureCache::Drawing::PixelsFor(const QPainter& painter, const QRectF& area) {
    const double ratio = RatioOf(painter);
    const QTransform& t = painter.worldTransform();
    // One pixel more than the area's width at the scale: room for any fraction it starts at.
    return QSize(int(std::ceil(area.width() * t.m11() * ratio)) + 1, int(std::ceil(area.height() * t.m22() * ratio)) + 1);
}

PictureCache::Drawing PictureCache::Drawing::Make(const QPainter& painter, const QRectF& area,
                                                  const std::function<void(QPainter&)>& draw) {
    const double ratio = RatioOf(painter);
    const QPointF corner = CornerOf(painter, area);
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    QImage image(PixelsFor(painter, area), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(painter.renderHints());
    p.setTransform(painter.worldTransform() * QTransform::fromScale(ratio, ratio) *
                   QTransform::fromTranslate(-whole.x(), -whole.y()));
    draw(p);
    p.end();
    Drawing drawing;
    drawing.pixmap = QPixmap::fromImage(std::move(image));
    drawing.pixmap.setDevicePixelRatio(ratio);
    drawing.fraction = corner - whole;
    return drawing;
}

void PictureCache::Drawing::Blit(QPainter& painter, const QRectF& area) const {
    const QPointF at = CornerOf(painter, area) - fraction;
    const double ratio = RatioOf(painter);
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(QPointF(std::round(at.x()), std::round(at.y())) / ratio, pixmap);
    painter.restore();
}

qint64 PictureCache::Bytes(const QPixmap& pixmap) {
    return qint64(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth() / 8);
}

void PictureCache::SetLimit(qint64 bytes) {
    limit_ = bytes;
    Trim();
}

const PictureCache::Drawing* PictureCache::Find(const QString& key) {
    const auto it = index_.constFind(key);
    if (it == index_.constEnd()) return nullptr;
    order_.splice(order_.begin(), order_, it.value());
    return &order_.front().second;
}

void PictureCache::Insert(const QString& key, Drawing drawing, bool leastRecent) {
    const qint64 bytes = Bytes(drawing.pixmap);
    if (const auto it = index_.constFind(key); it != index_.constEnd()) {
        used_ -= Bytes(it.value()->second.pixmap);
        order_.erase(it.value());
        index_.remove(key);
    }
    if (bytes > limit_) return;
    if (leastRecent) {
        // Room is made from the others first: this one would be the first to go again.
        used_ += bytes;
        while (used_ > limit_ && !order_.empty()) {
            used_ -= Bytes(order_.back().second.pixmap);
            index_.remove(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_back(key, std::move(drawing));
        index_.insert(key, std::prev(order_.end()));
        return;
    }
    order_.emplace_front(key, std::move(drawing));
    index_.insert(key, order_.begin());
    used_ += bytes;
    Trim();
}

void PictureCache::Clear() {
    order_.clear();
    index_.clear();
    used_ = 0;
}

void PictureCache::Trim() {
    while (used_ > limit_ && !order_.empty()) {
        used_ -= Bytes(order_.back().second.pixmap);
        index_.remove(order_.back().first);
        order_.pop_back();
    }
}
