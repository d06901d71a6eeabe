#pragma once

#include "PackedImage.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <functional>
#include <list>
#include <optional>
#include <vector>

class QRectF;
class QThreadPool;

// The drawings kept at screen pixels between pages: pictures and clip frames, by key. Unlike Qt's
// pixmap cache it keeps what it holds while the app is left alone, so a page visited again is only
// blitted. When the drawings together pass the limit, those used on the fewest page visits go
// first, the least recently used of them before the others, and never one used on the page shown
// now while another can go: the drawings of the pages a child comes back to again and again (the
// home menu, the day board) stay while a tour goes through the pages seen once. The counts are
// halved every so many visits, so drawings no longer used make way in the end.
// A drawing that goes after it was used on a visit is kept packed, within a limit of its own, the
// least recently used packed going first: a page seen again unpacks it instead of drawing it anew.
class PictureCache {
public:
    struct PackedDrawing;
    struct Drawing {
        // The whole drawing, or, for a drawing mostly clear, null and its parts that show.
        QPixmap pixmap;
        // Where the drawing's first pixel lay, in screen pixels, from the whole pixel it was
        // drawn for: a frame drawn at a fraction of a pixel is blitted at that fraction again.
        QPointF fraction;
        struct Part {
            QPoint at;  // in screen pixels, from the drawing's first pixel
            QImage image;
        };
        std::vector<Part> parts = {};

        // The whole pixels a drawing of that area takes at the painter's scale, with room for
        // any fraction of a pixel the area starts at.
        static QSize PixelsFor(const QPainter& painter, const QRectF& area);
        static QSize PixelsFor(const QTransform& t, double ratio, const QRectF& area);
        // What `draw` paints over the area (in the painter's coordinates, turned by no more than
        // a scale), drawn at screen pixels from the whole pixel below the area's corner, at the
        // fraction of a pixel the corner stands at: it looks as if drawn straight on the screen.
        // A drawing mostly clear (cards far apart on an empty layer) can keep only the parts
        // that show, which are blitted to the same pixels.
        enum class Keep { Whole, WhatShows };
        static Drawing Make(const QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& draw,
                            Keep keep = Keep::Whole);
        // A drawing's pixels, drawn as Make draws them through a painter of that transform, hints
        // and pixel ratio, on any thread; made a drawing on the GUI thread, which owns pixmaps.
        struct Pixels {
            QImage image;  // null when the parts are kept
            QPointF fraction;
            std::vector<Part> parts;
            double ratio = 1;
        };
        static Pixels Draw(const QTransform& world, double ratio, QPainter::RenderHints hints, const QRectF& area,
                           const std::function<void(QPainter&)>& draw, Keep keep);
        static Drawing FromPixels(Pixels pixels);
        // The fraction of a pixel a drawing of that area is drawn at through a painter of that
        // transform and pixel ratio.
        static QPointF FractionFor(const QTransform& world, double ratio, const QRectF& area);
        // The bytes its pixels take.
        qint64 Bytes() const;
        // The drawing packed, to be unpacked again.
        PackedDrawing Pack(QThreadPool* pool = nullptr) const;
        // The same, its whole pixels given as the image of its pixmap: on any thread.
        PackedDrawing PackPixels(const QImage& whole, QThreadPool* pool = nullptr) const;
        // Blits the drawing at the whole pixel nearest to where the area stands now: moved by
        // whole pixels it lands exactly, moved by a fraction (a glide) at the nearest pixel.
        void Blit(QPainter& painter, const QRectF& area) const;
    };

    // A drawing kept packed: its pixels, or its parts' pixels, and where they lie. Unpacked, it
    // is null where no memory was to be had.
    struct PackedDrawing {
        PackedImage whole;
        QPointF fraction;
        struct Part {
            QPoint at;
            PackedImage image;
        };
        std::vector<Part> parts = {};
        std::optional<Drawing> Unpack(QThreadPool* pool = nullptr) const;
        qint64 Bytes() const;
        // The bytes its pixels take unpacked.
        qint64 PixelBytes() const;
    };

    // Dropped with others, a drawing of this many bytes or more is packed on several threads.
    static constexpr qint64 kPackedApartBytes = 4 * PackedImage::kBandBytes;

    // Parts of a drawing are runs of tiles this many screen pixels square.
    static constexpr int kTile = 128;

    explicit PictureCache(qint64 limitBytes = 0) : limit_(limitBytes) {}

    void SetLimit(qint64 bytes);
    qint64 Limit() const { return limit_; }
    qint64 Used() const { return used_; }
    // The room for drawings kept packed (none by default), and the bytes they take.
    void SetPackedLimit(qint64 bytes);
    qint64 PackedUsed() const { return packedUsed_; }
    int PackedCount() const { return int(packedIndex_.size()); }
    bool IsPacked(const QString& key) const { return packedIndex_.contains(key); }
    // The threads that help this one pack and unpack.
    void SetWorkers(QThreadPool* pool) { workers_ = pool; }
    // How many drawings were unpacked since the cache was made.
    qint64 Unpacked() const { return unpacked_; }
    int Count() const { return int(index_.size()); }
    // How many drawings were kept since the cache was made: each one drawn anew.
    qint64 Drawn() const { return drawn_; }

    // Whether a drawing of that key is kept unpacked; its place in the order and its visits stay
    // as they were.
    bool Contains(const QString& key) const { return index_.contains(key); }
    // The drawing of that key kept unpacked, its place and visits left as they were; else null.
    const Drawing* Peek(const QString& key) const {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &it.value()->drawing;
    }
    // The drawing of that key, now the most recently used and counted as used on this visit,
    // unpacked when it was kept packed; null when it is not kept.
    const Drawing* Find(const QString& key);
    // Keeps a drawing (a drawing larger than the whole limit is not kept), used on this visit. A
    // drawing kept as the least recently used counts as used on no visit: it is kept only where
    // free room or the room of other such drawings allows, and it is the first to go when room is
    // needed.
    void Insert(const QString& key, Drawing drawing, bool leastRecent = false);
    // Drops drawings until a drawing of that many bytes fits, before it is made: the memory of
    // the app then never holds a full cache and a new drawing at once.
    // A drawing larger than the whole limit, which is not kept, drops nothing.
    void MakeRoomFor(qint64 bytes) {
        if (bytes <= limit_) MakeRoom(bytes);
    }
    void Clear();

    // A page is shown: the drawings it uses from now on are counted as used on one more visit.
    void BeginVisit();
    // On how many visits (halved with age) the drawing of that key was used; 0 when not kept.
    int Visits(const QString& key) const;

    // Every so many visits, the counts of visits are halved.
    static constexpr int kVisitsBeforeAgeing = 64;

    static qint64 Bytes(const QPixmap& pixmap);

private:
    struct Entry {
        QString key;
        Drawing drawing;
        int visits = 0;
        qint64 lastVisit = -1;
    };
    // Drops drawings until `bytes` more fit within the limit; with `fromUnusedOnly`, only those
    // used on no visit, and false when they do not make the room.
    bool MakeRoom(qint64 bytes, bool fromUnusedOnly = false);
    void Remove(std::list<Entry>::iterator it);
    // Of drawings dropped, those used on a visit are kept packed, when they are not already.
    void KeepPacked(const std::list<Entry>& going);
    void KeepPacked(const Entry& entry, PackedDrawing drawing);
    void DropPacked(const QString& key);
    // The packed drawing of that key unpacked and kept again; false when there is none.
    bool Unpack(const QString& key);

    qint64 limit_ = 0;
    qint64 used_ = 0;
    qint64 visit_ = 0;
    qint64 drawn_ = 0;
    std::list<Entry> order_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index_;

    struct PackedEntry {
        QString key;
        PackedDrawing drawing;
        int visits = 0;
        qint64 bytes = 0;
    };
    qint64 packedLimit_ = 0;
    qint64 packedUsed_ = 0;
    qint64 unpacked_ = 0;
    QThreadPool* workers_ = nullptr;
    std::list<PackedEntry> packedOrder_;  // most recently used first
    QHash<QString, std::list<PackedEntry>::iterator> packedIndex_;
};
