#include "AssetLibrary.h"

#include "MappedPixels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QStringBuilder>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <type_traits>
#include <fontconfig/fontconfig.h>

namespace {

const QStringList kLanguages = {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"),
                                QStringLiteral("lb")};
const QColor kInk(0x2E, 0x3A, 0x59);
constexpr double kUnbounded = 1e6;  // a line width no text reaches

// Keys are made for every picture of a page each time it is shown: built in one piece, not
// through a chain of arg() calls that each make a new string.
// The key of a drawing of `what` (a string builder, still unbuilt) kept at a scale, in px pixels.
template <class What>
QString ScaledKey(const What& what, double sx, double sy, QSize px) {
    return what % u':' % QString::number(sx, 'g', 8) % u':' % QString::number(sy, 'g', 8) % u':' %
           QString::number(px.width()) % u'x' % QString::number(px.height());
}

QString FrameKey(const QString& cls, int frame, double sx, double sy, QSize px) {
    return ScaledKey(QStringLiteral("frame:") % cls % u':' % QString::number(frame), sx, sy, px);
}

// A clear picture of this size. A large one takes memory mapped for it, which reads as clear
// already and goes back to the system with the picture; a small one comes from the heap.
// Pages::ByParts: the threads that render its bands map their own rows.
QImage ClearPicture(QSize px, MappedPixels::Pages pages = MappedPixels::Pages::Now) {
    constexpr qint64 kMappedBytes = qint64(2) << 20;
    if (qint64(px.width()) * px.height() * 4 >= kMappedBytes)
        return MappedPixels::ClearImage(px, QImage::Format_ARGB32_Premultiplied, nullptr, pages);
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage RenderPicture(QSvgRenderer& renderer, QSize px) {
    QImage image = ClearPicture(px);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    p.end();
    return image;
}

// Renders the rows [top, bottom) of a clear picture's pixels (a ClearPicture by parts), whose
// pages it maps first. The painter covers the whole picture and is clipped to the rows: each
// pixel is computed as for the picture rendered whole (a translated painter would start
// gradients and edges at other fractions of a pixel).
void RenderRows(QSvgRenderer& renderer, uchar* pixels, QSize px, qsizetype bytesPerLine, int top, int bottom) {
    MappedPixels::Populate(pixels + top * bytesPerLine, size_t((bottom - top) * bytesPerLine));
    QImage rows(pixels, px.width(), px.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&rows);
    p.setClipRect(QRect(0, top, px.width(), bottom - top));
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
}

QRectF ReadRect(const QJsonValue& v, const QRectF& fallback) {
    const QJsonArray a = v.toArray();
    if (a.size() == 4) return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
    if (a.size() == 2) return QRectF(0, 0, a[0].toDouble(), a[1].toDouble());
    return fallback;
}

QColor ReadColor(const QJsonValue& v, const QColor& fallback) {
    if (!v.isString()) return fallback;
    QColor c(v.toString());
    return c.isValid() ? c : fallback;
}

ChildPlacement ReadPlacement(const QJsonObject& o, const ChildPlacement& base) {
    ChildPlacement p = base;
    p.x = o.value("x").toDouble(base.x);
    p.y = o.value("y").toDouble(base.y);
    p.scale = o.value("scale").toDouble(base.scale);
    p.rotation = o.value("rotation").toDouble(base.rotation);
    return p;
}

// Reads the shape settings that card, slot, rect and circle layers share.
void ReadShape(const QJsonObject& o, ClipLayer& layer) {
    layer.fill = ReadColor(o.value("fill"), layer.fill);
    layer.border = ReadColor(o.value("border"), QColor());
    layer.borderWidth = o.value("borderWidth").toDouble(layer.border.isValid() ? 3 : 0);
    layer.radius = o.value("radius").toDouble(layer.radius);
    layer.shadow = o.value("shadow").toBool(false);
    if (o.contains("opacity")) layer.opacity = o.value("opacity").toDouble(1);
}

ClipLayer ReadLayer(const QJsonObject& o, const QString& lang, QStringList& errors, const QString& cls) {
    ClipLayer layer;
    if (o.contains("x") || o.contains("w")) {
        layer.box = QRectF(o.value("x").toDouble(), o.value("y").toDouble(), o.value("w").toDouble(),
                           o.value("h").toDouble());
    }
    layer.opacity = o.value("opacity").toDouble(1);
    layer.rotation = o.value("rotation").toDouble(0);
    if (o.contains("svg")) {
        layer.kind = ClipLayer::Kind::Svg;
        layer.file = QStringLiteral(":/art/") + o.value("svg").toString();
    } else if (o.contains("icon")) {
        layer.kind = ClipLayer::Kind::Icon;
        const QString ref = o.value("icon").toString();
        const int colon = ref.indexOf(':');
        layer.file = QStringLiteral(":/icons/%1/%2.svg").arg(ref.left(colon), ref.mid(colon + 1));
    } else if (o.contains("text")) {
        layer.kind = ClipLayer::Kind::Text;
        layer.textKey = o.value("text").toString();
        layer.lang = o.value("lang").toString(QStringLiteral("en"));
        if (layer.lang == QLatin1String("$lang")) layer.lang = lang;
        layer.fontSize = o.value("size").toDouble(26);
        layer.align = o.value("align").toString();
        layer.color = ReadColor(o.value("color"), kInk);
    } else if (o.contains("card")) {
        layer.kind = ClipLayer::Kind::Card;
        layer.radius = 16;
        ReadShape(o.value("card").toObject(), layer);
    } else if (o.contains("slot")) {
        layer.kind = ClipLayer::Kind::Slot;
        layer.radius = 16;
        ReadShape(o.value("slot").toObject(), layer);
    } else if (o.contains("rect")) {
        layer.kind = ClipLayer::Kind::Rect;
        layer.fill = Qt::black;
        ReadShape(o.value("rect").toObject(), layer);
    } else if (o.contains("circle")) {
        layer.kind = ClipLayer::Kind::Circle;
        ReadShape(o.value("circle").toObject(), layer);
    } else {
        errors << QStringLiteral("%1: a layer of unknown kind").arg(cls);
    }
    return layer;
}

std::vector<ClipLayer> ReadLayers(const QJsonArray& a, const QString& lang, QStringList& errors,
                                  const QString& cls) {
    std::vector<ClipLayer> layers;
    for (const QJsonValue& v : a) layers.push_back(ReadLayer(v.toObject(), lang, errors, cls));
    return layers;
}

}  // namespace

AssetLibrary::AssetLibrary(const QString& root) : loader_([this, root] { Load(root); }) {
    renderers_.setMaxThreadCount(std::min(renderers_.maxThreadCount(), kRenderThreads));
    wordRenderers_.setMaxThreadCount(std::min(wordRenderers_.maxThreadCount(), kWordThreads));
    pictures_.SetWorkers(&renderers_);
}

AssetLibrary::~AssetLibrary() {
    StopRenderingAhead();
    if (loader_.joinable()) loader_.join();
}

void AssetLibrary::StopRenderingAhead() const {
    // A picture dropped before it started is rendered by the painting that asks for it.
    for (QThreadPool* pool : {&renderers_, &wordRenderers_}) {
        pool->clear();
        pool->waitForDone();
    }
}

void AssetLibrary::Finish() const {
    if (loader_.joinable()) loader_.join();
    // Fonts are installed once there is an application to install them in.
    if (!QCoreApplication::instance()) return;
    LoadFonts();
    ready_ = true;
}

namespace {

// The rules the system's configuration applies to the bundled fonts: slight hinting,
// antialiasing and the default LCD filter. Nothing else is configured: no font folders.
constexpr char kBundledFontsConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern"><edit name="hintstyle" mode="append"><const>hintslight</const></edit></match>
  <match target="pattern"><edit name="antialias" mode="append"><bool>true</bool></edit></match>
  <match target="pattern"><edit name="lcdfilter" mode="append"><const>lcddefault</const></edit></match>
</fontconfig>
)";

// Every word the app draws is in one of its bundled fonts, so fontconfig is set up with those
// alone: reading the system's configuration and the caches of all its fonts took a good part of
// the start-up, and every text layout searched them for fallbacks.
void UseBundledFontsOnly() {
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kBundledFontsConfig), FcTrue) &&
        FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps a reference of its own
}

}  // namespace

void AssetLibrary::LoadFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    UseBundledFontsOnly();
    for (const char* f : {":/fonts/Andika-Bold.ttf", ":/fonts/NotoNaskhArabic-Bold.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
        // The font engine reads the resource's bytes where they lie: given a file name, Qt reads
        // the file into memory once to add the font and once more for each face it draws with.
        const QResource font(QString::fromLatin1(f));
        if (!font.isValid()) continue;
        if (font.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
        else
            QFontDatabase::addApplicationFontFromData(font.uncompressedData());
    }
}

void AssetLibrary::Load(const QString& root) {
    // The library is one JSON file per page group, and the strings one table per group.
    const QDir libraryDir(root + QStringLiteral("/library"));
    const QStringList libraryFiles = libraryDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (libraryFiles.isEmpty()) errors_ << QStringLiteral("no asset library under %1").arg(libraryDir.path());
    for (const QString& file : libraryFiles) LoadClasses(libraryDir.filePath(file));
    for (const auto& cls : std::as_const(classes_)) {
        for (const ClipChildDef& c : cls->children) {
            if (!classes_.contains(c.className))
                errors_ << QStringLiteral("%1/%2: no class %3").arg(cls->name, c.name, c.className);
        }
    }
    const QDir stringsDir(root + QStringLiteral("/strings"));
    for (const QString& file : stringsDir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        LoadStrings(stringsDir.filePath(file));
}

void AssetLibrary::LoadClasses(const QString& path) {
    QFile lib(path);
    if (!lib.open(QIODevice::ReadOnly)) {
        errors_ << QStringLiteral("cannot read %1").arg(path);
        return;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(lib.readAll(), &err);
    if (err.error != QJsonParseError::NoError) errors_ << QStringLiteral("%1: %2").arg(path, err.errorString());
    const QJsonObject classes = doc.object().value("classes").toObject();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        if (classes_.contains(it.key())) errors_ << QStringLiteral("%1: class %2 is declared twice").arg(path, it.key());
        auto cls = std::make_shared<ClipClass>();
        cls->name = it.key();
        cls->bounds = ReadRect(o.contains("bounds") ? o.value("bounds") : o.value("size"), QRectF());
        if (o.contains("languageFrames")) {
            for (const QString& lang : kLanguages)
                cls->frames.push_back(ReadLayers(o.value("languageFrames").toArray(), lang, errors_, cls->name));
        } else {
            for (const QJsonValue& f : o.value("frames").toArray())
                cls->frames.push_back(ReadLayers(f.toArray(), QString(), errors_, cls->name));
        }
        if (cls->frames.empty()) cls->frames.emplace_back();
        for (const QJsonValue& cv : o.value("children").toArray()) {
            const QJsonObject c = cv.toObject();
            ClipChildDef child;
            child.name = c.value("name").toString();
            child.className = c.value("class").toString();
            child.place = ReadPlacement(c, ChildPlacement{});
            child.frame = c.value("frame").toInt(1);
            child.mouse = c.value("mouse").toBool(true);
            const QJsonObject at = c.value("at").toObject();
            for (auto a = at.begin(); a != at.end(); ++a)
                child.at[a.key().toInt()] = ReadPlacement(a.value().toObject(), child.place);
            cls->children.push_back(child);
        }
        classes_.insert(cls->name, cls);
    }
}

void AssetLibrary::LoadStrings(const QString& path) {
    QFile strings(path);
    if (!strings.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const QStringList lines = QString::fromUtf8(strings.readAll()).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split('\t');
        if (cols.size() < 5 || cols[0].isEmpty()) continue;
        strings_.insert(cols[0], cols.mid(1, 4));
    }
}

std::shared_ptr<const ClipClass> AssetLibrary::Class(const QString& name) const {
    return Ready().classes_.value(name);
}

QString AssetLibrary::Text(const QString& key, const QString& lang) const {
    Ready();
    const auto it = strings_.constFind(key);
    const int col = kLanguages.indexOf(lang);
    if (it == strings_.constEnd() || col < 0) return key;
    return it->value(col);
}

bool AssetLibrary::HasSound(const QString& name) const { return QFile::exists(SoundPath(name)); }

QString AssetLibrary::FontFamilyFor(const QString& lang) {
    return IsArabicScript(lang) ? QStringLiteral("Noto Naskh Arabic") : QStringLiteral("Andika");
}

QFont AssetLibrary::FittedFont(const ClipLayer& layer, const QString& text, double width) {
    QFont font(FontFamilyFor(layer.lang));
    font.setBold(true);
    double size = layer.fontSize;
    font.setPixelSize(std::max(1, int(std::lround(size))));
    // Shrink a word that does not fit its box, down to 60%; then wrap. The width is measured as
    // the drawing lays the line out (shaped in the layer's direction), which can be a pixel wider
    // than the font's plain advance: measured by the advance, a line that just fits would wrap.
    const QTextOption option = TextOptionFor(layer);
    const auto lineWidth = [&] {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(kUnbounded);
        layout.endLayout();
        return line.isValid() ? line.naturalTextWidth() : 0.0;
    };
    while (size > layer.fontSize * 0.6 && lineWidth() > width) {
        size -= 1;
        font.setPixelSize(std::max(1, int(std::lround(size))));
    }
    return font;
}

QTextOption AssetLibrary::TextOptionFor(const ClipLayer& layer) {
    const bool rtl = IsArabicScript(layer.lang);
    Qt::Alignment h = rtl ? Qt::AlignRight : Qt::AlignLeft;
    if (layer.align == QLatin1String("center")) h = Qt::AlignHCenter;
    else if (layer.align == QLatin1String("right")) h = Qt::AlignRight;
    else if (layer.align == QLatin1String("left")) h = Qt::AlignLeft;
    QTextOption option(h | Qt::AlignVCenter);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

bool AssetLibrary::IsPicture(const ClipClass& cls, int frame) {
    if (frame < 1 || frame > static_cast<int>(cls.frames.size())) return false;
    const std::vector<ClipLayer>& layers = cls.frames[size_t(frame - 1)];
    return layers.size() == 1 && (layers[0].kind == ClipLayer::Kind::Svg || layers[0].kind == ClipLayer::Kind::Icon) &&
           layers[0].rotation == 0;
}

void AssetLibrary::SizePictureCache(QSizeF screen) const {
    const double screenBytes = screen.width() * screen.height() * 4;
    pictures_.SetLimit(std::clamp(qint64(kScreensCached * screenBytes), kMinCacheBytes, kMaxCacheBytes));
    pictures_.SetPackedLimit(qint64(kScreensPacked * screenBytes));
    QPixmapCache::setCacheLimit(int(std::max(kMinCacheBytes, qint64(kScreensInQtCache * screenBytes)) / 1024));
}

void AssetLibrary::PaintFrame(QPainter& painter, const ClipClass& cls, int frame) const {
    if (frame < 1 || frame > static_cast<int>(cls.frames.size())) return;
    for (const ClipLayer& layer : cls.frames[frame - 1]) PaintLayer(painter, layer, cls.bounds);
}

QPixmap AssetLibrary::TurnedFrame(const ClipClass& cls, int frame, const QTransform& into, QSize size, double ratio,
                                  QPainter::RenderHints hints) const {
    const QString key = QStringLiteral("turned:%1:%2:%3x%4:%5:%6")
                            .arg(cls.name)
                            .arg(frame)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio, 0, 'g', 8)
                            .arg(int(hints));
    if (const PictureCache::Drawing* kept = pictures_.Find(key); kept && turns_.value(key) == into) return kept->pixmap;
    pictures_.MakeRoomFor(qint64(size.width()) * size.height() * 4);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(hints);
    p.setTransform(into);
    PaintFrame(p, cls, frame);
    p.end();
    QPixmap turned = QPixmap::fromImage(std::move(image));
    turned.setDevicePixelRatio(ratio);
    pictures_.Insert(key, {turned, QPointF()});
    turns_.insert(key, into);
    return turned;
}

namespace {

// A frame that is one plain rectangle of one colour (a veil): filling it costs no more than
// blitting a drawing of it, which would take its whole box in memory.
bool IsPlainFill(const std::vector<ClipLayer>& layers) {
    if (layers.size() != 1) return false;
    const ClipLayer& l = layers.front();
    return l.kind == ClipLayer::Kind::Rect && l.radius <= 0 && !l.shadow && l.rotation == 0 &&
           !(l.border.isValid() && l.borderWidth > 0);
}

// Whether a drawing over the area kept at screen pixels serves a painter of that transform:
// one that neither turns nor mirrors.
bool Keepable(const QTransform& t, const QRectF& area) {
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && !area.isEmpty();
}

// Whether a frame is drawn from a drawing kept at screen pixels through a painter of that
// transform, rather than layer by layer.
bool KeepsDrawing(const ClipClass& cls, int frame, const QTransform& t, const QRectF& area) {
    const std::vector<ClipLayer>& layers = cls.frames[size_t(frame - 1)];
    return !layers.empty() && !IsPlainFill(layers) && !AssetLibrary::IsPicture(cls, frame) && Keepable(t, area);
}

}  // namespace

int AssetLibrary::BandsFor(QSize px) {
    return int(std::clamp(qint64(px.width()) * px.height() / kBandPixels, qint64(1), qint64(std::min(kMaxBands, px.height()))));
}

struct AssetLibrary::Ahead {
    enum State { Queued, Rendering, Rendered, Dropped };
    std::atomic<int> state{Queued};
    std::mutex lock;
    std::condition_variable rendered;
    PictureRequest request;
    // A picture is rendered in bands of rows, each by the first thread to take it.
    int bands = 1;
    std::atomic<int> nextBand{0};
    std::atomic<int> bandsDone{0};
    std::once_flag made;
    uchar* pixels = nullptr;
    // What the rendering makes: a picture, or a frame's drawing with the pictures it rendered.
    QImage image;
    PictureCache::Drawing::Pixels drawing;
    std::vector<std::pair<QString, QImage>> pictures;
    // A frame's pictures kept already when it was asked for.
    QHash<QString, QImage> kept;

    // Renders here what no thread has started of it, unless it was dropped.
    void Run(const AssetLibrary& library) {
        int queued = Queued;
        if (!state.compare_exchange_strong(queued, Rendering) && (queued != Rendering || bands == 1)) return;
        int done = 0;
        for (int band = nextBand++; band < bands; band = nextBand++, ++done) RenderBand(library, band);
        if (done == 0 || bandsDone.fetch_add(done) + done < bands) return;
        {
            std::lock_guard<std::mutex> hold(lock);
            state = Rendered;
        }
        rendered.notify_all();
    }

    void RenderBand(const AssetLibrary& library, int band) {
        if (request.cls) {
            drawing = library.DrawFrameApart(request, kept, pictures);
            return;
        }
        // A renderer of this thread's own: the library's renderers belong to the painting.
        QSvgRenderer renderer(request.file);
        if (!renderer.isValid()) return;
        if (bands == 1) {
            image = RenderPicture(renderer, request.px);
            return;
        }
        // The picture's pixels are made by the first band, and only written to by the others.
        std::call_once(made, [&] {
            image = ClearPicture(request.px, MappedPixels::Pages::ByParts);
            pixels = image.bits();
        });
        if (!pixels) return;
        const int height = request.px.height();
        RenderRows(renderer, pixels, request.px, image.bytesPerLine(), height * band / bands, height * (band + 1) / bands);
    }
};

void AssetLibrary::PaintFrameCached(QPainter& painter, const ClipClass& cls, int frame, const QRectF& area) const {
    if (frame < 1 || frame > static_cast<int>(cls.frames.size())) return;
    const QTransform t = painter.worldTransform();
    // A picture is kept by the picture itself; a turned or mirrored frame is drawn as it stands.
    if (drawingFrame_ || !KeepsDrawing(cls, frame, t, area)) {
        PaintFrame(painter, cls, frame);
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize px = PictureCache::Drawing::PixelsFor(painter, area);
    const QString key = FrameKey(cls.name, frame, t.m11() * ratio, t.m22() * ratio, px);
    if (const PictureCache::Drawing* kept = pictures_.Find(key)) {
        kept->Blit(painter, area);
        return;
    }
    // Drawn ahead as this painter would draw it, or drawn here: as the layers would be drawn
    // straight on the screen, so a frame that stands still looks the same as drawn layer by layer.
    const std::shared_ptr<Ahead> ahead = TakeAhead(key);
    if (ahead && ahead->request.hints == painter.renderHints() && ahead->request.ratio == ratio &&
        ahead->drawing.fraction == PictureCache::Drawing::FractionFor(t, ratio, area)) {
        for (auto& [pictureKey, image] : ahead->pictures) {
            QPixmap pixmap = QPixmap::fromImage(std::move(image));
            pictures_.Insert(pictureKey, {pixmap, QPointF()}, true);
        }
        const PictureCache::Drawing drawing = PictureCache::Drawing::FromPixels(std::move(ahead->drawing));
        pictures_.Insert(key, drawing);
        drawing.Blit(painter, area);
        ++drawingsTaken_;
        return;
    }
    Keep(painter, key, px, area, [&](QPainter& p) { PaintFrame(p, cls, frame); });
}

void AssetLibrary::PaintKept(QPainter& painter, const QString& name, const QRectF& area,
                             const std::function<void(QPainter&)>& draw) const {
    const QTransform t = painter.worldTransform();
    if (drawingFrame_ || !Keepable(t, area)) {
        draw(painter);
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize px = PictureCache::Drawing::PixelsFor(painter, area);
    const QString key = ScaledKey(QStringLiteral("kept:") % name, t.m11() * ratio, t.m22() * ratio, px);
    if (const PictureCache::Drawing* kept = pictures_.Find(key)) {
        kept->Blit(painter, area);
        return;
    }
    Keep(painter, key, px, area, draw);
}

void AssetLibrary::Keep(QPainter& painter, const QString& key, QSize px, const QRectF& area,
                        const std::function<void(QPainter&)>& draw) const {
    pictures_.MakeRoomFor(qint64(px.width()) * px.height() * 4);
    drawingFrame_ = true;
    const PictureCache::Drawing drawing =
        PictureCache::Drawing::Make(painter, area, draw, PictureCache::Drawing::Keep::WhatShows);
    drawingFrame_ = false;
    pictures_.Insert(key, drawing);
    drawing.Blit(painter, area);
}

namespace {

// Whole pixels, the nearest to the box's size at the scale, so that a picture is blitted unscaled.
QSize PixelSize(const QRectF& box, double sx, double sy) {
    return QSize(std::max(1, int(std::lround(box.width() * sx))), std::max(1, int(std::lround(box.height() * sy))));
}

QString PictureKey(const QString& file, QSize px) {
    return QStringLiteral("svg:") % file % u':' % QString::number(px.width()) % u'x' % QString::number(px.height());
}

// Scale factors of a transform along its two axes, whatever its turn.
double ScaleX(const QTransform& t) { return std::hypot(t.m11(), t.m12()); }
double ScaleY(const QTransform& t) { return std::hypot(t.m21(), t.m22()); }

// The size in screen pixels a picture over that box is rendered at through a painter.
QSize PictureSize(const QPainter& painter, const QRectF& box) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform t = painter.worldTransform();
    return PixelSize(box, ScaleX(t) * ratio, ScaleY(t) * ratio);
}

// Draws a picture rendered at screen pixels over the box: neither turned nor mirrored, one blit at
// whole screen pixels, no resampling; else turned and smoothed. Returns where an unturned picture
// landed, in device pixels.
template <class Picture>
QRect DrawPicture(QPainter& painter, Picture picture, const QRectF& box) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform t = painter.worldTransform();
    QRect landed;
    painter.save();
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        const QPointF corner = t.map(box.topLeft()) * ratio;
        if (picture.devicePixelRatio() != ratio) picture.setDevicePixelRatio(ratio);
        painter.resetTransform();
        const QPoint at(int(std::round(corner.x())), int(std::round(corner.y())));
        if constexpr (std::is_same_v<Picture, QPixmap>) painter.drawPixmap(QPointF(at) / ratio, picture);
        else painter.drawImage(QPointF(at) / ratio, picture);
        landed = QRect(at, picture.size());
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if constexpr (std::is_same_v<Picture, QPixmap>) painter.drawPixmap(box, picture, QRectF(picture.rect()));
        else painter.drawImage(box, picture, QRectF(picture.rect()));
    }
    painter.restore();
    return landed;
}

bool DrawsWords(const ClipClass& cls, int frame) {
    const std::vector<ClipLayer>& layers = cls.frames[size_t(frame - 1)];
    return std::any_of(layers.begin(), layers.end(), [](const ClipLayer& l) { return l.kind == ClipLayer::Kind::Text; });
}

// Whether a frame draws words over a picture that fills much of a screen (the clock page's
// dial). Such a picture is rendered ahead on a thread of its own and the painting draws the words
// over it: a thread that draws the words after rendering the picture takes longer than the
// painting, which waits for the picture and draws words with the glyphs it keeps already.
bool WordsOverALargePicture(const ClipClass& cls, int frame, double sx, double sy) {
    constexpr qint64 kLargePixels = 512 * 512;
    if (!DrawsWords(cls, frame)) return false;
    const std::vector<ClipLayer>& layers = cls.frames[size_t(frame - 1)];
    return std::any_of(layers.begin(), layers.end(), [&](const ClipLayer& l) {
        if (l.kind != ClipLayer::Kind::Svg && l.kind != ClipLayer::Kind::Icon) return false;
        const QSize px = PixelSize(l.box.value_or(cls.bounds), sx, sy);
        return qint64(px.width()) * px.height() > kLargePixels;
    });
}

}  // namespace

void AssetLibrary::PicturesOf(const ClipClass& cls, int frame, const QTransform& t, double ratio, const QRectF& area,
                              QPainter::RenderHints hints, bool keepsDrawing,
                              std::vector<PictureRequest>& out) const {
    if (frame < 1 || frame > static_cast<int>(cls.frames.size())) return;
    if (KeepsDrawing(cls, frame, t, area)) {
        const QSize px = PictureCache::Drawing::PixelsFor(t, ratio, area);
        // Counted as used on this visit, so the room made for the page's other drawings keeps it.
        if (pictures_.Find(FrameKey(cls.name, frame, t.m11() * ratio, t.m22() * ratio, px))) return;
        if (keepsDrawing && !WordsOverALargePicture(cls, frame, ScaleX(t) * ratio, ScaleY(t) * ratio)) {
            out.push_back({QString(), px, &cls, frame, t, ratio, area, hints});
            return;
        }
    }
    for (const ClipLayer& layer : cls.frames[size_t(frame - 1)]) {
        if (layer.kind != ClipLayer::Kind::Svg && layer.kind != ClipLayer::Kind::Icon) continue;
        // A layer's own turn changes neither scale factor.
        const QSize px = PixelSize(layer.box.value_or(cls.bounds), ScaleX(t) * ratio, ScaleY(t) * ratio);
        out.push_back({layer.file, px});
    }
}

void AssetLibrary::RenderAhead(const std::vector<PictureRequest>& pictures) const {
    // What was asked for before and not taken is dropped; what has not started is not rendered.
    for (const std::shared_ptr<Ahead>& dropped : std::as_const(ahead_)) {
        int queued = Ahead::Queued;
        dropped->state.compare_exchange_strong(queued, Ahead::Dropped);
    }
    ahead_.clear();
    std::vector<std::shared_ptr<Ahead>> wanted;
    for (const PictureRequest& r : pictures) {
        const QString key = r.cls ? FrameKey(r.cls->name, r.frame, r.transform.m11() * r.ratio,
                                             r.transform.m22() * r.ratio, r.px)
                                  : PictureKey(r.file, r.px);
        if (ahead_.contains(key) || pictures_.Find(key)) continue;
        auto ahead = std::make_shared<Ahead>();
        ahead->request = r;
        ahead_.insert(key, ahead);
        wanted.push_back(ahead);
    }
    // Room is made in the cache before the pictures are rendered, as for a picture rendered in
    // place: the app then never holds a full cache and a page's new pictures at once.
    qint64 bytes = 0;
    for (const std::shared_ptr<Ahead>& a : wanted) bytes += qint64(a->request.px.width()) * a->request.px.height() * 4;
    pictures_.MakeRoomFor(std::min(bytes, pictures_.Limit()));
    // A frame's pictures kept already are handed to its drawing; the others it renders itself.
    for (const std::shared_ptr<Ahead>& a : wanted) {
        const PictureRequest& r = a->request;
        if (!r.cls) continue;
        const QTransform world = r.transform * QTransform::fromScale(r.ratio, r.ratio);
        for (const ClipLayer& layer : r.cls->frames[size_t(r.frame - 1)]) {
            if (layer.kind != ClipLayer::Kind::Svg && layer.kind != ClipLayer::Kind::Icon) continue;
            const QString key = PictureKey(layer.file, PixelSize(layer.box.value_or(r.cls->bounds), ScaleX(world),
                                                                 ScaleY(world)));
            if (const PictureCache::Drawing* kept = pictures_.Find(key)) a->kept.insert(key, kept->pixmap.toImage());
        }
    }
    // The largest first: the painting waits for the one it needs next, most often the background.
    std::stable_sort(wanted.begin(), wanted.end(), [](const std::shared_ptr<Ahead>& a, const std::shared_ptr<Ahead>& b) {
        return qint64(a->request.px.width()) * a->request.px.height() >
               qint64(b->request.px.width()) * b->request.px.height();
    });
    for (const std::shared_ptr<Ahead>& ahead : wanted) {
        const PictureRequest& r = ahead->request;
        if (!r.cls) ahead->bands = BandsFor(r.px);
        QThreadPool& pool = r.cls && DrawsWords(*r.cls, r.frame) ? wordRenderers_ : renderers_;
        for (int band = 0; band < ahead->bands; ++band) pool.start([this, ahead] { ahead->Run(*this); });
    }
}

std::shared_ptr<AssetLibrary::Ahead> AssetLibrary::TakeAhead(const QString& key) const {
    const auto it = ahead_.find(key);
    if (it == ahead_.end()) return nullptr;
    const std::shared_ptr<Ahead> ahead = it.value();
    ahead_.erase(it);
    // Not started yet: rendered here, and its thread finds it started.
    ahead->Run(*this);
    std::unique_lock<std::mutex> hold(ahead->lock);
    ahead->rendered.wait(hold, [&] { return ahead->state == Ahead::Rendered; });
    return ahead;
}

PictureCache::Drawing::Pixels AssetLibrary::DrawFrameApart(const PictureRequest& r, const QHash<QString, QImage>& kept,
                                                          std::vector<std::pair<QString, QImage>>& rendered) const {
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const SvgPainter svg = [&](QPainter& p, const QString& file, const QRectF& box) {
        const QSize px = PictureSize(p, box);
        const QString key = PictureKey(file, px);
        QImage image = kept.value(key);
        if (image.isNull()) {
            const auto done = std::find_if(rendered.begin(), rendered.end(), [&](const auto& e) { return e.first == key; });
            if (done != rendered.end()) {
                image = done->second;
            } else {
                std::shared_ptr<QSvgRenderer>& renderer = renderers[file];
                if (!renderer) renderer = std::make_shared<QSvgRenderer>(file);
                if (!renderer->isValid()) return;
                image = RenderPicture(*renderer, px);
                rendered.emplace_back(key, image);
            }
        }
        DrawPicture(p, image, box);
    };
    return PictureCache::Drawing::Draw(
        r.transform, r.ratio, r.hints, r.area,
        [&](QPainter& p) {
            for (const ClipLayer& layer : r.cls->frames[size_t(r.frame - 1)]) PaintLayerWith(p, layer, r.cls->bounds, svg);
        },
        PictureCache::Drawing::Keep::WhatShows);
}

void AssetLibrary::PaintSvg(QPainter& painter, const QString& file, const QRectF& box) const {
    // Rendered once per size on the screen and kept as a pixmap, so a glide only blits. The size
    // is the box's at the painter's scale, whatever its turn: a turned hand reuses one picture.
    // Screen pixels: the painter's scale times the surface's pixel ratio (2 or 3 on tablets).
    latestOpaqueBlit_ = QRect();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize px = PictureSize(painter, box);
    const QString key = PictureKey(file, px);
    QPixmap pixmap;
    if (const PictureCache::Drawing* kept = pictures_.Find(key)) {
        pixmap = kept->pixmap;
    } else {
        const std::shared_ptr<Ahead> ahead = TakeAhead(key);
        QImage image = ahead ? std::move(ahead->image) : QImage();
        std::shared_ptr<QSvgRenderer> renderer;
        if (image.isNull()) {
            renderer = Renderer(file);
            if (!renderer->isValid()) return;
        }
        if (!drawingFrame_) pictures_.MakeRoomFor(qint64(px.width()) * px.height() * 4);
        if (renderer) image = RenderPicture(*renderer, px);
        pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(ratio);
        // A picture drawn into a frame's drawing is kept there; kept apart as well only while
        // there is room, for the next frame that holds it.
        pictures_.Insert(key, {pixmap, QPointF()}, drawingFrame_);
    }
    const QRect landed = DrawPicture(painter, pixmap, box);
    if (!landed.isEmpty() && !pixmap.hasAlphaChannel() && painter.opacity() >= 1 && !painter.hasClipping() &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver)
        latestOpaqueBlit_ = landed;
}

QRect AssetLibrary::OpaqueLanding(const ClipClass& cls, int frame, const QTransform& world, double ratio) const {
    if (!IsPicture(cls, frame)) return QRect();
    const ClipLayer& layer = cls.frames[size_t(frame - 1)].front();
    // As PaintSvg finds the picture and DrawPicture blits it: unturned, at whole screen pixels.
    const QRectF box = layer.box.value_or(cls.bounds);
    if (layer.opacity < 1 || !Keepable(world, box)) return QRect();
    const PictureCache::Drawing* kept =
        pictures_.Peek(PictureKey(layer.file, PixelSize(box, ScaleX(world) * ratio, ScaleY(world) * ratio)));
    if (!kept || kept->pixmap.isNull() || kept->pixmap.hasAlphaChannel()) return QRect();
    const QPointF corner = world.map(box.topLeft()) * ratio;
    return QRect(QPoint(int(std::round(corner.x())), int(std::round(corner.y()))), kept->pixmap.size());
}

std::shared_ptr<QSvgRenderer> AssetLibrary::Renderer(const QString& file) const {
    std::shared_ptr<QSvgRenderer>& renderer = svgs_[file];
    if (!renderer) renderer = std::make_shared<QSvgRenderer>(file);
    return renderer;
}

QRectF AssetLibrary::ShownBox(const ClipClass& cls, int frame, const QRectF& area) const {
    if (frame < 1 || frame > static_cast<int>(cls.frames.size()) || area.isEmpty()) return area;
    const std::vector<ClipLayer>& layers = cls.frames[size_t(frame - 1)];
    if (layers.size() != 1 || (layers[0].kind != ClipLayer::Kind::Svg && layers[0].kind != ClipLayer::Kind::Icon))
        return area;
    const QString key = QStringLiteral("%1:%2:%3,%4,%5,%6")
                            .arg(cls.name)
                            .arg(frame)
                            .arg(area.x(), 0, 'g', 8)
                            .arg(area.y(), 0, 'g', 8)
                            .arg(area.width(), 0, 'g', 8)
                            .arg(area.height(), 0, 'g', 8);
    if (const auto it = shownBoxes_.constFind(key); it != shownBoxes_.constEnd()) return it.value();
    QRectF shown = area;
    const ClipLayer& layer = layers[0];
    const std::shared_ptr<QSvgRenderer> renderer = Renderer(layer.file);
    if (renderer->isValid()) {
        const QSize px = PixelSize(area, kShownScanPixels, kShownScanPixels);
        const double sx = px.width() / area.width(), sy = px.height() / area.height();
        QImage image(px, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(sx, sy);
        p.translate(-area.topLeft());
        // Turned within its box as PaintLayer turns it.
        const QRectF box = layer.box.value_or(cls.bounds);
        if (layer.rotation != 0) {
            p.translate(box.center());
            p.rotate(layer.rotation);
            p.translate(-box.center());
        }
        renderer->render(&p, box);
        p.end();
        int left = px.width(), top = px.height(), right = -1, bottom = -1;
        for (int y = 0; y < px.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < px.width(); ++x) {
                if (qAlpha(line[x]) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= 0) {
            const QRectF pixels(area.x() + left / sx, area.y() + top / sy, (right + 1 - left) / sx, (bottom + 1 - top) / sy);
            shown = pixels.adjusted(-kShownEdge, -kShownEdge, kShownEdge, kShownEdge) & area;
        }
    }
    shownBoxes_.insert(key, shown);
    return shown;
}

void AssetLibrary::PaintLayer(QPainter& painter, const ClipLayer& layer, const QRectF& classBounds) const {
    PaintLayerWith(painter, layer, classBounds,
                   [this](QPainter& p, const QString& file, const QRectF& box) { PaintSvg(p, file, box); });
}

void AssetLibrary::PaintLayerWith(QPainter& painter, const ClipLayer& layer, const QRectF& classBounds,
                                  const SvgPainter& svg) const {
    const QRectF box = layer.box.value_or(classBounds);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * layer.opacity);
    if (layer.rotation != 0) {
        painter.translate(box.center());
        painter.rotate(layer.rotation);
        painter.translate(-box.center());
    }
    switch (layer.kind) {
    case ClipLayer::Kind::Svg:
    case ClipLayer::Kind::Icon:
        svg(painter, layer.file, box);
        break;
    case ClipLayer::Kind::Text: {
        const QString text = Text(layer.textKey, layer.lang);
        painter.setFont(FittedFont(layer, text, box.width()));
        painter.setPen(layer.color);
        painter.drawText(box, text, TextOptionFor(layer));
        break;
    }
    case ClipLayer::Kind::Card:
    case ClipLayer::Kind::Rect:
    case ClipLayer::Kind::Circle: {
        QPainterPath path;
        if (layer.kind == ClipLayer::Kind::Circle) path.addEllipse(box);
        else path.addRoundedRect(box, layer.radius, layer.radius);
        if (layer.shadow) painter.fillPath(path.translated(0, 4), QColor(0x2E, 0x3A, 0x59, 51));
        painter.fillPath(path, layer.fill);
        if (layer.border.isValid() && layer.borderWidth > 0) {
            const double inset = layer.borderWidth / 2;
            QPainterPath edge;
            const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
            if (layer.kind == ClipLayer::Kind::Circle) edge.addEllipse(inner);
            else edge.addRoundedRect(inner, std::max(0.0, layer.radius - inset), std::max(0.0, layer.radius - inset));
            painter.setPen(QPen(layer.border, layer.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(edge);
        }
        break;
    }
    case ClipLayer::Kind::Slot: {
        QPainterPath path;
        path.addRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), layer.radius, layer.radius);
        painter.fillPath(path, QColor(255, 255, 255, 89));
        QPen pen(kInk, 3, Qt::DashLine, Qt::RoundCap);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    }
    }
    painter.restore();
}
