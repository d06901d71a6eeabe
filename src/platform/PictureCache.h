#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <list>

// The drawings kept at screen pixels between pages: pictures and clip frames, by key. The least
// recently used go first once the drawings together pass the limit. Unlike Qt's pixmap cache it
// keeps what it holds while the app is left alone, so a page visited again is only blitted.
class PictureCache {
public:
    struct Drawing {
        QPixmap pixmap;
        // Where the drawing's first pixel lay, in screen pixels, from the whole pixel it was
        // drawn for: a frame drawn at a fraction of a pixel is blitted at that fraction again.
        QPointF fraction;
    };

    explicit PictureCache(qint64 limitBytes = 0) : limit_(limitBytes) {}

    void SetLimit(qint64 bytes);
    qint64 Limit() const { return limit_; }
    qint64 Used() const { return used_; }
    int Count() const { return int(index_.size()); }

    // The drawing of that key, now the most recently used; null when it is not kept.
    const Drawing* Find(const QString& key);
    // Keeps a drawing (a drawing larger than the whole limit is not kept). A drawing kept as the
    // least recently used is the first to go when room is needed.
    void Insert(const QString& key, Drawing drawing, bool leastRecent = false);
    void Clear();

    static qint64 Bytes(const QPixmap& pixmap);

private:
    using Entry = std::pair<QString, Drawing>;
    void Trim();

    qint64 limit_ = 0;
    qint64 used_ = 0;
    std::list<Entry> order_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index_;
};
