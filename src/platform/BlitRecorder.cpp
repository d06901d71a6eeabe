/*
 * Notes what a painter draws as a list of calls, without producing a pixel. The painter passes its
 * state changes to the engine, which holds the latest values and stamps them on the entries that
 * the drawing functions append. A picture is entered under its cache key, a plain fill under 0
 * with its colour, and other drawing under a fresh negative number. With keepPictures_ set, each
 * entry also adds an image to pictures_, a null one where there is no picture, so that the two
 * lists grow in step.
 */
#include "BlitRecorder.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <optional>

namespace {

// Calls that are not pictures are never equal to another: what they draw is not recorded.
qint64 NextUnknown() {
    // Counts -1, -2 and on for all recorders together, so unknown calls of two recordings differ
    // too.
    static qint64 next = 0;
    return --next;
}

}  // namespace

class BlitRecorderEngine : public QPaintEngine {
public:
    explicit BlitRecorderEngine(BlitRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // Only the flagged parts of the state have changed; the others keep the value of an
        // earlier update.
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyOpacity) opacity_ = state.opacity();
        if (state.state() & QPaintEngine::DirtyCompositionMode) mode_ = int(state.compositionMode());
        if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen().style();
        if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
        if (state.state() & QPaintEngine::DirtyHints) antialiased_ = state.renderHints() & QPainter::Antialiasing;
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) Fill(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) Fill(QRectF(rects[i]));
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        // The pixmap is turned into an image only when pictures are kept, since that may copy its
        // pixels.
        Record(pm.cacheKey(), r, sr, device_.keepPictures_ ? pm.toImage() : QImage());
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
        Record(image.cacheKey(), r, sr, image);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Unknown(r); }
    void drawPath(const QPainterPath& path) override {
        if (const std::optional<QRectF> rect = RectOf(path)) Fill(*rect);
        else Unknown(path.controlPointRect());
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        Unknown(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawTextItem(const QPointF& p, const QTextItem&) override { Unknown(QRectF(p, QSizeF())); }

private:
    void Record(qint64 key, const QRectF& r, const QRectF& sr, const QImage& picture) {
        // A plain move is already in the mapped rectangle, so its transform is left out: a picture
        // at (0, 0) moved by (10, 20) and one drawn at (10, 20) unmoved give equal entries. Under
        // a scale or turn the transform is stored as well, since a turned picture's mapped
        // rectangle is only its bounding box.
        device_.calls_.append({key, transform_.mapRect(r), sr, transform_.type() > QTransform::TxTranslate ? transform_ : QTransform(),
                               opacity_, mode_});
        if (device_.keepPictures_) device_.pictures_.append(picture);
    }
    // A rectangle filled in one colour, neither outlined nor turned.
    void Fill(const QRectF& r) {
        // A turned rectangle would cover less than its mapped box, and an outline would reach
        // beyond it, so neither may pass as a fill.
        if (pen_ != Qt::NoPen || brush_.style() != Qt::SolidPattern || !brush_.transform().isIdentity() ||
            transform_.type() > QTransform::TxScale) {
            Unknown(r);
            return;
        }
        BlitRecorder::Call call{0, transform_.mapRect(r.normalized()), QRectF(), transform_, opacity_, mode_};
        call.fill = true;
        call.colour = brush_.color().rgba();
        call.antialiased = antialiased_;
        device_.calls_.append(call);
        if (device_.keepPictures_) device_.pictures_.append(QImage());
    }
    // The rectangle a path outlines, when it is one rectangle (a rounded one of no radius).
    static std::optional<QRectF> RectOf(const QPainterPath& path) {
        const int n = path.elementCount();
        if (n != 5 || path.fillRule() != Qt::OddEvenFill) return std::nullopt;
        if (!path.elementAt(0).isMoveTo()) return std::nullopt;
        for (int i = 1; i < n; ++i)
            if (!path.elementAt(i).isLineTo()) return std::nullopt;
        if (QPointF(path.elementAt(4)) != QPointF(path.elementAt(0))) return std::nullopt;
        // Each side runs along one axis, turning a corner at each point.
        for (int i = 0; i < 4; ++i) {
            // For (0,0), (10,0), (10,5), (0,5), (0,0) the sides go across, down, across, down. The
            // % 4 steps over the closing point, so the last corner is checked against (10,0).
            const QPointF a = path.elementAt(i), b = path.elementAt(i + 1), c = path.elementAt((i + 2) % 4);
            const bool across = a.y() == b.y() && b.x() == c.x();
            const bool down = a.x() == b.x() && b.y() == c.y();
            if (!across && !down) return std::nullopt;
        }
        // Points 0 and 2 are opposite corners whichever way the path runs; normalizing covers a
        // start at the right or bottom.
        return QRectF(QPointF(path.elementAt(0)), QPointF(path.elementAt(2))).normalized();
    }
    // The rectangle is not recorded: the empty place in the entry means unknown, not nothing
    // drawn, and the negative key says so.
    void Unknown(const QRectF&) {
        device_.calls_.append({NextUnknown(), QRectF(), QRectF(), transform_, opacity_, mode_});
        if (device_.keepPictures_) device_.pictures_.append(QImage());
    }

    BlitRecorder& device_;
    QTransform transform_;
    double opacity_ = 1;
    int mode_ = 0;
    Qt::PenStyle pen_ = Qt::SolidLine;
    QBrush brush_;
    bool antialiased_ = false;
};

BlitRecorder::BlitRecorder(QSize size, double ratio)
    : size_(size), ratio_(ratio), engine_(std::make_unique<BlitRecorderEngine>(*this)) {}

BlitRecorder::~BlitRecorder() = default;

QPaintEngine* BlitRecorder::paintEngine() const { return engine_.get(); }

QRect BlitRecorder::Touched() const {
    QRect touched;
    for (const Call& c : calls_) {
        // A call that is not a picture may have drawn anywhere.
        if (c.picture < 0) return QRect(QPoint(), size_);
        // Rounded outwards to whole pixels: a span from 0.5 to 10.5 counts as 0 to 11. The result
        // is not cut to the surface, and is null when nothing was recorded.
        touched |= c.at.toAlignedRect();
    }
    return touched;
}

int BlitRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    // 254 / 960 is 25.4 mm an inch over 96 dots an inch, in whole numbers, agreeing with the
    // resolution given below.
    case PdmWidthMM: return size_.width() * 254 / 960;
    case PdmHeightMM: return size_.height() * 254 / 960;
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    // This metric holds whole ratios only, so 1.5 is given as 2; the scaled one below carries the
    // fraction.
    case PdmDevicePixelRatio: return int(std::lround(ratio_));
    case PdmDevicePixelRatioScaled: return int(std::lround(ratio_ * QPaintDevice::devicePixelRatioFScale()));
    default: return 0;
    }
}
