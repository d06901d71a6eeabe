#include "PictureCache.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace {

double RatioOf(const QPainter& painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

// The area's corner in screen pixels.
QPointF CornerOf(const QPainter& painter, const QRectF& area) {
    return painter.worldTransform().map(area.topLeft()) * RatioOf(painter);
}

// Whether no pixel of the image's rectangle shows.
bool IsClear(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] != 0) return false;
    }
    return true;
}

// A copy of a rectangle of the image in memory of its own, which goes back to the system when the
// last copy of it is freed: parts are small blocks made and freed as pages come and go, which the
// allocator would otherwise keep in its heap, growing with every tour.
QImage CopyApart(const QImage& image, const QRect& r) {
#ifdef Q_OS_UNIX
    struct Mapping {
        void* data;
        size_t bytes;
    };
    const qsizetype line = qsizetype(r.width()) * 4;
    const size_t bytes = size_t(line) * size_t(r.height());
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data != MAP_FAILED) {
        auto* mapping = new Mapping{data, bytes};
        QImage part(
            static_cast<uchar*>(data), r.width(), r.height(), line, image.format(),
            [](void* info) {
                auto* m = static_cast<Mapping*>(info);
                munmap(m->data, m->bytes);
                delete m;
            },
            mapping);
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(part.scanLine(y), image.constScanLine(r.top() + y) + qsizetype(r.left()) * 4, size_t(line));
        return part;
    }
#endif
    return image.copy(r);
}

// The runs of tiles side by side in each band of the image that show a pixel, as parts; none when
// they would save less than a quarter of the whole.
std::vector<PictureCache::Drawing::Part> PartsThatShow(const QImage& image, double ratio) {
    constexpr int kTile = PictureCache::kTile;
    std::vector<QRect> runs;
    qint64 kept = 0;
    for (int y = 0; y < image.height(); y += kTile) {
        const int h = std::min(kTile, image.height() - y);
        int start = -1;
        // One step past the last tile, which ends a run that reaches the right edge.
        for (int x = 0;; x += kTile) {
            const bool inside = x < image.width();
            const bool shows = inside && !IsClear(image, QRect(x, y, std::min(kTile, image.width() - x), h));
            if (shows && start < 0) start = x;
            if (!shows && start >= 0) {
                runs.emplace_back(start, y, std::min(x, image.width()) - start, h);
                kept += qint64(runs.back().width()) * h;
                start = -1;
            }
            if (!inside) break;
        }
    }
    std::vector<PictureCache::Drawing::Part> parts;
    if (kept * 4 > qint64(image.width()) * image.height() * 3) return parts;
    for (const QRect& r : runs) {
        QImage piece = CopyApart(image, r);
        piece.setDevicePixelRatio(ratio);
        parts.push_back({r.topLeft(), std::move(piece)});
    }
    return parts;
}

}  // namespace

QSize PictureCache::Drawing::PixelsFor(const QPainter& painter, const QRectF& area) {
    return PixelsFor(painter.worldTransform(), RatioOf(painter), area);
}

QSize PictureCache::Drawing::PixelsFor(const QTransform& t, double ratio, const QRectF& area) {
    // One pixel more than the area's width at the scale: room for any fraction it starts at.
    return QSize(int(std::ceil(area.width() * t.m11() * ratio)) + 1, int(std::ceil(area.height() * t.m22() * ratio)) + 1);
}

PictureCache::Drawing PictureCache::Drawing::Make(const QPainter& painter, const QRectF& area,
                                                  const std::function<void(QPainter&)>& draw, Keep keep) {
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
    drawing.fraction = corner - whole;
    if (keep == Keep::WhatShows) drawing.parts = PartsThatShow(image, ratio);
    if (drawing.parts.empty()) {
        drawing.pixmap = QPixmap::fromImage(std::move(image));
        drawing.pixmap.setDevicePixelRatio(ratio);
    }
    return drawing;
}

qint64 PictureCache::Drawing::Bytes() const {
    qint64 bytes = PictureCache::Bytes(pixmap);
    for (const Part& part : parts) bytes += part.image.sizeInBytes();
    return bytes;
}

void PictureCache::Drawing::Blit(QPainter& painter, const QRectF& area) const {
    const QPointF at = CornerOf(painter, area) - fraction;
    const double ratio = RatioOf(painter);
    painter.save();
    painter.resetTransform();
    const QPointF pixel(std::round(at.x()), std::round(at.y()));
    if (!pixmap.isNull()) painter.drawPixmap(pixel / ratio, pixmap);
    for (const Part& part : parts) painter.drawImage((pixel + part.at) / ratio, part.image);
    painter.restore();
}

qint64 PictureCache::Bytes(const QPixmap& pixmap) {
    return qint64(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth() / 8);
}

void PictureCache::SetLimit(qint64 bytes) {
    limit_ = bytes;
    MakeRoom(0);
}

const PictureCache::Drawing* PictureCache::Find(const QString& key) {
    const auto it = index_.constFind(key);
    if (it == index_.constEnd()) return nullptr;
    Entry& entry = *it.value();
    if (entry.lastVisit != visit_) {
        entry.lastVisit = visit_;
        ++entry.visits;
    }
    order_.splice(order_.begin(), order_, it.value());
    return &order_.front().drawing;
}

void PictureCache::Insert(const QString& key, Drawing drawing, bool leastRecent) {
    const qint64 bytes = drawing.Bytes();
    int visits = leastRecent ? 0 : 1;
    if (const auto it = index_.constFind(key); it != index_.constEnd()) {
        // Drawn again (at another fraction of a pixel): it keeps the visits it was used on.
        visits = std::max(visits, it.value()->visits);
        Remove(it.value());
    }
    if (bytes > limit_) return;
    // A drawing used on no visit yet takes only the room of others like it.
    if (!MakeRoom(bytes, leastRecent)) return;
    Entry entry{key, std::move(drawing), visits, leastRecent ? -1 : visit_};
    const auto at = leastRecent ? order_.end() : order_.begin();
    index_.insert(key, order_.insert(at, std::move(entry)));
    used_ += bytes;
    ++drawn_;
}

void PictureCache::Clear() {
    order_.clear();
    index_.clear();
    used_ = 0;
}

void PictureCache::BeginVisit() {
    if (++visit_ % kVisitsBeforeAgeing == 0)
        for (Entry& entry : order_) entry.visits /= 2;
}

int PictureCache::Visits(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? 0 : it.value()->visits;
}

void PictureCache::Remove(std::list<Entry>::iterator it) {
    used_ -= it->drawing.Bytes();
    index_.remove(it->key);
    order_.erase(it);
}

bool PictureCache::MakeRoom(qint64 bytes, bool fromUnusedOnly) {
    while (used_ + bytes > limit_ && !order_.empty()) {
        // From the least recently used on: the first of the fewest visits not used on this one,
        // else the least recently used of this visit's own.
        auto victim = std::prev(order_.end());
        bool found = false;
        for (auto it = order_.end(); it != order_.begin();) {
            --it;
            if (it->lastVisit == visit_) continue;
            if (!found || it->visits < victim->visits) {
                victim = it;
                found = true;
                if (victim->visits == 0) break;
            }
        }
        if (fromUnusedOnly && (!found || victim->visits > 0)) return false;
        Remove(victim);
    }
    return true;
}
