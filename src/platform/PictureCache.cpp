#include "PictureCache.h"

#include <iterator>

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
