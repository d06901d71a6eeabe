#include "PictureCache.h"

#include "MappedPixels.h"
#include "ShareOut.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>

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

// The runs of tiles side by side in each band of the image that show a pixel, band by band from
// the top, left to right; none when they would save less than a quarter of the whole.
std::vector<QRect> RunsThatShow(const QImage& image) {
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
    if (kept * 4 > qint64(image.width()) * image.height() * 3) runs.clear();
    return runs;
}

// The parts of the image that show. In the image's own mapping they are moved together at its
// start, each band's runs side by side on its rows, and the rest of the mapping goes back to the
// system: the parts never take memory beside the whole drawing. Moving the pixels forward in the
// order they lie in never overwrites one not moved yet. The image is left unusable.
std::vector<PictureCache::Drawing::Part> PartsThatShow(QImage& image, double ratio, MappedPixels* mapping) {
    const std::vector<QRect> runs = RunsThatShow(image);
    std::vector<PictureCache::Drawing::Part> parts;
    if (runs.empty()) return parts;
    if (mapping) {
        uchar* const base = mapping->Data();
        const qsizetype stride = image.bytesPerLine();
        size_t packed = 0, widest = 0;
        for (size_t first = 0; first < runs.size();) {
            size_t end = first;
            size_t line = 0;
            while (end < runs.size() && runs[end].y() == runs[first].y()) line += size_t(runs[end++].width()) * 4;
            const int top = runs[first].y(), rows = runs[first].height();
            for (int row = 0; row < rows; ++row) {
                uchar* to = base + packed + size_t(row) * line;
                for (size_t r = first; r < end; ++r) {
                    const size_t bytes = size_t(runs[r].width()) * 4;
                    std::memmove(to, base + qsizetype(top + row) * stride + qsizetype(runs[r].x()) * 4, bytes);
                    to += bytes;
                }
            }
            size_t at = packed;
            for (size_t r = first; r < end; ++r) {
                QImage piece = mapping->Share(base + at, runs[r].width(), rows, qsizetype(line), image.format());
                piece.setDevicePixelRatio(ratio);
                parts.push_back({runs[r].topLeft(), std::move(piece)});
                at += size_t(runs[r].width()) * 4;
            }
            packed += line * size_t(rows);
            widest = std::max(widest, line);
            first = end;
        }
        // A part's rows as Qt counts them (its line from where it starts) end within one line
        // past the packed pixels: that much stays mapped.
        mapping->Trim(packed + widest);
        image = QImage();
        return parts;
    }
    for (const QRect& r : runs) {
        QImage piece = image.copy(r);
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
    return FromPixels(Draw(painter.worldTransform(), RatioOf(painter), painter.renderHints(), area, draw, keep));
}

QPointF PictureCache::Drawing::FractionFor(const QTransform& world, double ratio, const QRectF& area) {
    const QPointF corner = world.map(area.topLeft()) * ratio;
    return corner - QPointF(std::floor(corner.x()), std::floor(corner.y()));
}

PictureCache::Drawing::Pixels PictureCache::Drawing::Draw(const QTransform& world, double ratio,
                                                         QPainter::RenderHints hints, const QRectF& area,
                                                         const std::function<void(QPainter&)>& draw, Keep keep) {
    const QPointF corner = world.map(area.topLeft()) * ratio;
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    MappedPixels* mapping = nullptr;
    QImage image;
    if (keep == Keep::WhatShows) {
        image = MappedPixels::ClearImage(PixelsFor(world, ratio, area), QImage::Format_ARGB32_Premultiplied, &mapping);
    } else {
        image = QImage(PixelsFor(world, ratio, area), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPainter p(&image);
    p.setRenderHints(hints);
    p.setTransform(world * QTransform::fromScale(ratio, ratio) * QTransform::fromTranslate(-whole.x(), -whole.y()));
    draw(p);
    p.end();
    Pixels pixels;
    pixels.fraction = corner - whole;
    pixels.ratio = ratio;
    if (keep == Keep::WhatShows) pixels.parts = PartsThatShow(image, ratio, mapping);
    if (pixels.parts.empty()) pixels.image = std::move(image);
    return pixels;
}

PictureCache::Drawing PictureCache::Drawing::FromPixels(Pixels pixels) {
    Drawing drawing;
    drawing.fraction = pixels.fraction;
    drawing.parts = std::move(pixels.parts);
    if (drawing.parts.empty()) {
        drawing.pixmap = QPixmap::fromImage(std::move(pixels.image));
        drawing.pixmap.setDevicePixelRatio(pixels.ratio);
    }
    return drawing;
}

qint64 PictureCache::Drawing::Bytes() const {
    qint64 bytes = PictureCache::Bytes(pixmap);
    // Parts of one band share its rows: each takes its own width of them.
    for (const Part& part : parts) bytes += qint64(part.image.width()) * part.image.height() * 4;
    return bytes;
}

PictureCache::PackedDrawing PictureCache::Drawing::Pack(QThreadPool* pool) const {
    return PackPixels(pixmap.isNull() ? QImage() : pixmap.toImage(), pool);
}

PictureCache::PackedDrawing PictureCache::Drawing::PackPixels(const QImage& whole, QThreadPool* pool) const {
    PackedDrawing packed;
    packed.fraction = fraction;
    // A whole image shares its bands out; parts, most of them a band or less, one to a thread.
    if (!whole.isNull()) packed.whole = PackedImage(whole, pool);
    packed.parts.resize(parts.size());
    ShareOut(pool, int(parts.size()), [&](int i) {
        const Part& part = parts[size_t(i)];
        packed.parts[size_t(i)] = {part.at, PackedImage(part.image)};
    });
    return packed;
}

std::optional<PictureCache::Drawing> PictureCache::PackedDrawing::Unpack(QThreadPool* pool) const {
    Drawing drawing;
    drawing.fraction = fraction;
    if (!whole.IsNull()) {
        QImage image = whole.Unpack(pool);
        if (image.isNull()) return std::nullopt;
        const double ratio = image.devicePixelRatio();
        drawing.pixmap = QPixmap::fromImage(std::move(image));
        drawing.pixmap.setDevicePixelRatio(ratio);
    }
    drawing.parts.resize(parts.size());
    std::atomic<bool> failed{false};
    ShareOut(pool, int(parts.size()), [&](int i) {
        const Part& part = parts[size_t(i)];
        drawing.parts[size_t(i)] = {part.at, part.image.Unpack()};
        if (drawing.parts[size_t(i)].image.isNull()) failed = true;
    });
    if (failed) return std::nullopt;
    return drawing;
}

qint64 PictureCache::PackedDrawing::Bytes() const {
    qint64 bytes = whole.Bytes();
    for (const Part& part : parts) bytes += part.image.Bytes();
    return bytes;
}

qint64 PictureCache::PackedDrawing::PixelBytes() const {
    qint64 bytes = whole.PixelBytes();
    for (const Part& part : parts) bytes += part.image.PixelBytes();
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

void PictureCache::SetPackedLimit(qint64 bytes) {
    packedLimit_ = bytes;
    while (packedUsed_ > packedLimit_ && !packedOrder_.empty()) DropPacked(packedOrder_.back().key);
}

const PictureCache::Drawing* PictureCache::Find(const QString& key) {
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) {
        if (!Unpack(key)) return nullptr;
        it = index_.constFind(key);
    }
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
    // A packed drawing of that key is of the drawing replaced.
    if (const auto packed = packedIndex_.constFind(key); packed != packedIndex_.constEnd()) {
        visits = std::max(visits, packed.value()->visits);
        DropPacked(key);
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
    packedOrder_.clear();
    packedIndex_.clear();
    packedUsed_ = 0;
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
    // The drawings that go are packed together, once all are chosen: packed one after another,
    // the small drawings of a page each on a thread or two, they kept the next page waiting.
    std::list<Entry> going;
    bool made = true;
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
        if (fromUnusedOnly && (!found || victim->visits > 0)) {
            made = false;
            break;
        }
        used_ -= victim->drawing.Bytes();
        index_.remove(victim->key);
        going.splice(going.end(), order_, victim);
    }
    KeepPacked(going);
    return made;
}

void PictureCache::KeepPacked(const std::list<Entry>& going) {
    if (packedLimit_ <= 0) return;
    // Those used on a visit and not packed already are packed at once, each on the first thread
    // free. Pixmaps are read on this thread only: their pixels are handed over as images.
    std::vector<const Entry*> packing;
    std::vector<QImage> wholes;
    for (const Entry& entry : going) {
        if (entry.visits <= 0 || packedIndex_.contains(entry.key)) continue;
        packing.push_back(&entry);
        wholes.push_back(entry.drawing.pixmap.isNull() ? QImage() : entry.drawing.pixmap.toImage());
    }
    // A large drawing is packed band by band on the workers, one after another; the small ones,
    // a band or two each, all at once, one to a thread. Shared out within a share, a large one's
    // bands would wait behind the small ones for a thread.
    std::vector<PackedDrawing> packed(packing.size());
    std::vector<int> small;
    for (size_t i = 0; i < packing.size(); ++i) {
        if (packing[i]->drawing.Bytes() < kPackedApartBytes) small.push_back(int(i));
        else packed[i] = packing[i]->drawing.PackPixels(wholes[i], workers_);
    }
    ShareOut(workers_, int(small.size()), [&](int share) {
        const size_t i = size_t(small[size_t(share)]);
        packed[i] = packing[i]->drawing.PackPixels(wholes[i]);
    });
    // Kept in the order they went, as if packed one by one.
    size_t next = 0;
    for (const Entry& entry : going) {
        if (entry.visits <= 0) continue;
        if (next < packing.size() && packing[next] == &entry) {
            KeepPacked(entry, std::move(packed[next++]));
            continue;
        }
        if (const auto it = packedIndex_.constFind(entry.key); it != packedIndex_.constEnd()) {
            // Packed already when it was dropped before: the packed pixels are the same.
            it.value()->visits = entry.visits;
            packedOrder_.splice(packedOrder_.begin(), packedOrder_, it.value());
            continue;
        }
        // Its packed copy made way for one kept before it here.
        KeepPacked(entry, entry.drawing.Pack(workers_));
    }
}

void PictureCache::KeepPacked(const Entry& entry, PackedDrawing drawing) {
    PackedEntry packed{entry.key, std::move(drawing), entry.visits, 0};
    packed.bytes = packed.drawing.Bytes();
    if (packed.bytes > packedLimit_) return;
    while (packedUsed_ + packed.bytes > packedLimit_ && !packedOrder_.empty()) DropPacked(packedOrder_.back().key);
    packedUsed_ += packed.bytes;
    packedIndex_.insert(entry.key, packedOrder_.insert(packedOrder_.begin(), std::move(packed)));
}

void PictureCache::DropPacked(const QString& key) {
    const auto it = packedIndex_.find(key);
    if (it == packedIndex_.end()) return;
    packedUsed_ -= it.value()->bytes;
    packedOrder_.erase(it.value());
    packedIndex_.erase(it);
}

bool PictureCache::Unpack(const QString& key) {
    const auto it = packedIndex_.constFind(key);
    if (it == packedIndex_.constEnd()) return false;
    // Now the most recently used packed. A copy, which shares the packed bytes: the room made
    // may yet drop it, when the drawings dropped for it take all the packed room.
    packedOrder_.splice(packedOrder_.begin(), packedOrder_, it.value());
    const PackedDrawing packed = it.value()->drawing;
    const int visits = it.value()->visits;
    if (packed.PixelBytes() > limit_) return false;
    // Room is made before the pixels are unpacked. The packed copy stays: dropping the drawing
    // again costs nothing.
    MakeRoom(packed.PixelBytes());
    std::optional<Drawing> drawing = packed.Unpack(workers_);
    if (!drawing) return false;
    Entry entry{key, std::move(*drawing), visits, -1};
    used_ += entry.drawing.Bytes();
    index_.insert(key, order_.insert(order_.begin(), std::move(entry)));
    ++unpacked_;
    return true;
}
