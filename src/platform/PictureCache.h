#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <functional>
#include <list>

class QPainter;
class QRectF;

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

        // The whole pixels a drawing of that area takes at the painter's scale, with room for
        // any fraction of a pixel the area starts at.
        static QSize PixelsFor(const QPainter& painter, const QRectF& area);
        // What `draw` paints over the area (in the painter's coordinates, turned by no more than
        // a scale), drawn at screen pixels from the whole pixel below the area's corner, at the
        // fraction of a pixel the corner stands at: it looks as if drawn straight on the screen.
        static Drawing Make(const QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& draw);
        // Blits the drawing at the whole pixel nearest to where the area stands now: moved by
        // whole pixels it lands exactly, moved by a fraction (a glide) at the nearest pixel.
        void Blit(QPainter& painter, const QRectF& area) const;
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
