#pragma once

#include "PictureCache.h"

#include <QColor>
#include <QPainter>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QThreadPool>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include <QTransform>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class QSvgRenderer;

// One drawn layer of a frame of a clip class.
struct ClipLayer {
    enum class Kind { Svg, Icon, Text, Card, Slot, Rect, Circle };
    Kind kind = Kind::Rect;
    std::optional<QRectF> box;     // the layer's box; the class bounds when absent
    QString file;                  // resource path of the SVG (art or icon)
    QString textKey;               // text layers: key of the strings table
    QString lang;                  // text layers: fr, en, ar or lb
    double fontSize = 26;
    QString align;                 // left, center, right; empty: by script
    QColor color = QColor(0x2E, 0x3A, 0x59);
    QColor fill = Qt::white;
    QColor border;                 // invalid: no border
    double borderWidth = 0;
    double radius = 0;
    bool shadow = false;
    double opacity = 1;
    double rotation = 0;
};

// Where a child of a clip class stands, on every frame or on one frame.
struct ChildPlacement {
    double x = 0, y = 0, scale = 1, rotation = 0;
};

struct ClipChildDef {
    QString name;
    QString className;
    ChildPlacement place;
    std::map<int, ChildPlacement> at;  // per-frame placement
    int frame = 1;
    bool mouse = true;
};

struct ClipClass;

// What the library may render ahead: a picture drawn at a size in screen pixels, or, with a
// class, the drawing of a frame of it over an area, through a painter of that transform, render
// hints and pixel ratio.
struct PictureRequest {
    QString file;
    QSize px;
    const ClipClass* cls = nullptr;
    int frame = 0;
    QTransform transform = {};
    double ratio = 1;
    QRectF area = {};
    QPainter::RenderHints hints = {};
};

struct ClipClass {
    QString name;
    QRectF bounds;
    std::vector<std::vector<ClipLayer>> frames;  // frame 1 first
    std::vector<ClipChildDef> children;
};

// The clip classes, strings, fonts and sounds of the app, read from the bundled resources.
class AssetLibrary {
public:
    // Reads the library files (library/*.json) and string tables (strings/*.tsv) under the
    // given resource root, on a thread of its own: the library may be made before the
    // application, and is read while the application connects to the screen. It is waited
    // for, and the bundled fonts are installed, when first used.
    explicit AssetLibrary(const QString& root = QStringLiteral(":/assets"));
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    bool IsValid() const { return Ready().errors_.isEmpty(); }
    QStringList Errors() const { return Ready().errors_; }

    std::shared_ptr<const ClipClass> Class(const QString& name) const;
    bool HasClass(const QString& name) const { return Ready().classes_.contains(name); }
    QStringList ClassNames() const { return Ready().classes_.keys(); }

    // A string of the strings table in fr, en, ar or lb; the key itself when missing.
    QString Text(const QString& key, const QString& lang) const;
    bool HasText(const QString& key) const { return Ready().strings_.contains(key); }

    // Whether a sound asset of this name is bundled.
    bool HasSound(const QString& name) const;
    static QString SoundPath(const QString& name) { return QStringLiteral(":/sounds/%1.wav").arg(name); }

    // Whether a frame of a class is one unturned picture, which the picture cache keeps at
    // screen scale already: the clip then needs no cache of its own.
    static bool IsPicture(const ClipClass& cls, int frame);
    // Sizes the cache of pictures and frame drawings for the pages of a tour at this screen size.
    void SizePictureCache(QSizeF screen) const;
    const PictureCache& Pictures() const { return pictures_; }
    // A page is shown: the drawings of pages shown on many visits are the ones the cache keeps.
    void BeginVisit() const { pictures_.BeginVisit(); }
    // What a frame of a class over that area draws through a painter of this transform and
    // render hints on a surface of this pixel ratio: the drawing PaintFrameCached keeps of it,
    // when the painting will keep one (`keepsDrawing`) and it draws no words over a picture that
    // fills much of a screen, else its pictures at the sizes PaintSvg renders them. Nothing when
    // the frame's drawing is kept already, since the painting then only blits it; that drawing
    // counts as used on this visit, so that the room made for the page's other drawings is never
    // made by dropping it.
    void PicturesOf(const ClipClass& cls, int frame, const QTransform& t, double ratio, const QRectF& area,
                    QPainter::RenderHints hints, bool keepsDrawing, std::vector<PictureRequest>& out) const;
    // Renders the pictures and frame drawings that are not kept yet, each on a thread of the
    // library's own pool, largest first, while the page that shows them is laid out and its window
    // made ready. The painting that needs one takes it from there, waiting for it if its thread
    // has started, rendering it itself if not. What is not taken by the next call is dropped then.
    // The pictures asked for that are kept already count as used on this visit, as PicturesOf's
    // drawings do.
    void RenderAhead(const std::vector<PictureRequest>& pictures) const;
    // The pictures rendered ahead, or being rendered, that no painting has taken yet.
    int PicturesAhead() const { return int(ahead_.size()); }
    // How many frame drawings made ahead the painting has used as they were made.
    int DrawingsTakenAhead() const { return drawingsTaken_; }
    // Into how many bands of rows a picture of that size rendered ahead is split, each band
    // rendered on a thread of its own: a page's background alone took as long as all its other
    // pictures together, and the painting waited for it.
    static int BandsFor(QSize px);
    // Drops the pictures not started yet and waits for those being rendered: done before the
    // application goes, whose painting machinery the rendering threads use.
    void StopRenderingAhead() const;

    // Draws one frame's layers of a class.
    void PaintFrame(QPainter& painter, const ClipClass& cls, int frame) const;
    // Draws one frame, unturned, from its drawing at screen pixels, kept between pages: the
    // layers are drawn once per class, frame and scale, within `area` of the class's coordinates.
    // A turned or mirrored painter draws the layers themselves.
    void PaintFrameCached(QPainter& painter, const ClipClass& cls, int frame, const QRectF& area) const;
    // Draws what `draw` draws within `area` from its drawing at screen pixels, kept between pages
    // under `name` (which names everything the drawing shows: a tile's text) and the painter's
    // scale. A turned or mirrored painter, or one drawing inside another kept drawing, just draws.
    void PaintKept(QPainter& painter, const QString& name, const QRectF& area,
                   const std::function<void(QPainter&)>& draw) const;
    void PaintLayer(QPainter& painter, const ClipLayer& layer, const QRectF& classBounds) const;
    // One frame drawn through `into` (a turn, from the class's coordinates to the pixels of a
    // picture of `size`) with those render hints. The latest turn of each class, frame and size
    // is kept between pages: a clock's hand back on a page visited again, turned as it was, is
    // only blitted, not turned again from its picture.
    QPixmap TurnedFrame(const ClipClass& cls, int frame, const QTransform& into, QSize size, double ratio,
                        QPainter::RenderHints hints) const;
    // The part of `area` (class coordinates) where a frame that is one picture shows pixels, with
    // room for its edges drawn at any scale; `area` itself for any other frame. A clock's hand
    // fills a thin strip of its square box: turned, the strip's box is far smaller than the
    // square's.
    QRectF ShownBox(const ClipClass& cls, int frame, const QRectF& area) const;
    // Where the latest picture drawn covered the painter's device with opaque pixels, in device
    // pixels: empty when it had clear pixels, was turned, blended or clipped.
    QRect LatestOpaqueBlit() const { return latestOpaqueBlit_; }
    // Where a frame that is one picture will cover a device with opaque pixels when a painter of
    // that transform at that pixel ratio draws it next, as LatestOpaqueBlit() will then say:
    // empty unless the picture is kept already at that size, opaque, and blitted unturned.
    QRect OpaqueLanding(const ClipClass& cls, int frame, const QTransform& world, double ratio) const;

    // How a text layer's words are drawn in a box of the given width: the bundled font at the
    // layer's size, shrunk to fit a word on one line (down to 60%), then wrapped at word breaks.
    static QFont FittedFont(const ClipLayer& layer, const QString& text, double width);
    static QTextOption TextOptionFor(const ClipLayer& layer);

    // The family of the bundled font for a language (Arabic script for ar and lb).
    static QString FontFamilyFor(const QString& lang);
    static bool IsArabicScript(const QString& lang) { return lang == "ar" || lang == "lb"; }

private:
    // The pictures and frame drawings of the pages seen most and last. At 2560 x 1600 the day
    // board's take about 22 MB and the home menu's about 23 MB; a question page adds up to 18 MB
    // to the board's background it shares, a tool page 15 to 30 MB. The bound keeps the memory of
    // a tour within its budget (80 MB at 1280 x 800, 150 MB at 2560 x 1600): the board stays on
    // every walk, the home menu while the page shown leaves room, and pages seen once are
    // unpacked again: what goes is kept packed, a screen's drawings in well under a megabyte.
    static constexpr double kScreensCached = 4;
    static constexpr double kScreensPacked = 1;
    static constexpr qint64 kMinCacheBytes = 10 * 1024 * 1024;
    static constexpr qint64 kMaxCacheBytes = 64 * 1024 * 1024;
    // Qt's own pixmap cache keeps only the drawings of clips that draw themselves.
    static constexpr double kScreensInQtCache = 1;

    // The library once read, with the fonts installed.
    const AssetLibrary& Ready() const {
        if (!ready_) Finish();
        return *this;
    }
    void Finish() const;
    void Load(const QString& root);
    void LoadClasses(const QString& path);
    void LoadStrings(const QString& path);
    static void LoadFonts();
    void PaintSvg(QPainter& painter, const QString& file, const QRectF& box) const;
    std::shared_ptr<QSvgRenderer> Renderer(const QString& file) const;
    // ShownBox scans a picture at this many pixels a unit, and adds this many units round what
    // shows: a picture drawn at a screen's scale and turned reaches a pixel or two further. The
    // scan is made on the GUI thread as a page is first laid out, before its pictures are asked
    // for: a pixel a unit finds every part that shows, the edge covering what it rounds off.
    static constexpr double kShownScanPixels = 1;
    static constexpr double kShownEdge = 4;
    // Draws a layer, its pictures through `svg` (PaintSvg on the GUI thread).
    using SvgPainter = std::function<void(QPainter&, const QString& file, const QRectF& box)>;
    void PaintLayerWith(QPainter& painter, const ClipLayer& layer, const QRectF& classBounds,
                        const SvgPainter& svg) const;
    // Makes the drawing of what `draw` draws, keeps it under `key` and blits it.
    void Keep(QPainter& painter, const QString& key, QSize px, const QRectF& area,
              const std::function<void(QPainter&)>& draw) const;
    // Draws a frame's drawing as PaintFrameCached makes it, on any thread: its pictures are those
    // given, kept already, or rendered there, and then listed in `rendered`.
    PictureCache::Drawing::Pixels DrawFrameApart(const PictureRequest& r, const QHash<QString, QImage>& kept,
                                                 std::vector<std::pair<QString, QImage>>& rendered) const;

    mutable bool ready_ = false;
    QHash<QString, std::shared_ptr<ClipClass>> classes_;
    QHash<QString, QStringList> strings_;  // key -> fr, en, ar, lb
    QStringList errors_;
    mutable QHash<QString, std::shared_ptr<QSvgRenderer>> svgs_;
    mutable QHash<QString, QRectF> shownBoxes_;
    struct Ahead;
    // A picture or frame drawing rendered ahead, if one was asked for with this key, once done.
    std::shared_ptr<Ahead> TakeAhead(const QString& key) const;
    mutable QHash<QString, std::shared_ptr<Ahead>> ahead_;
    mutable int drawingsTaken_ = 0;
    // Each thread that renders keeps memory of its own while it lives.
    static constexpr int kRenderThreads = 8;
    static constexpr qint64 kBandPixels = 768 * 1024;
    static constexpr int kMaxBands = 4;
    mutable QThreadPool renderers_;
    // Frame drawings with words are made on a few threads of their own: each thread that draws
    // words loads the fonts and keeps glyphs of its own, for as long as it lives.
    static constexpr int kWordThreads = 3;
    mutable QThreadPool wordRenderers_;
    mutable PictureCache pictures_{kMinCacheBytes};
    // The turn each kept turned frame was drawn through, by its key in the cache.
    mutable QHash<QString, QTransform> turns_;
    // While a frame's drawing is made, its pictures are drawn into it without being kept apart.
    mutable bool drawingFrame_ = false;
    mutable QRect latestOpaqueBlit_;
    // Declared last: the thread starts once every member it fills is made.
    mutable std::thread loader_;
};
