#include "ImageCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <png.h>

namespace {

// Stored pictures are written at zlib's fastest level with no row filters: the drawing board
// stores its drawing on the way out, and these settings encode it in a fifth of the time of
// libpng's defaults, for a file a little larger (tens of kilobytes for a drawing).
constexpr int kPngCompressionLevel = 1;

// libpng reports an error by jumping back to the setjmp in WritePng, and says nothing itself.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}
void PngWrite(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
void PngFlush(png_structp) {}

// The rows, in RGBA8888 (alpha) or RGB888, as a PNG into out; false when libpng failed. Nothing
// here has a destructor for libpng's longjmp to skip.
bool WritePng(const QImage& rows, bool alpha, QByteArray* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, PngWrite, PngFlush);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kPngCompressionLevel);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Acceptable(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= ImageCodec::kMaxSide &&
           size.height() <= ImageCodec::kMaxSide &&
           qint64(size.width()) * qint64(size.height()) <= ImageCodec::kMaxPixels;
}

// The decoded size: what the picture will be drawn at, never above its natural size.
QSize DecodeSize(QSize natural, const ImageCodec::DrawnSize& drawn) {
    if (!drawn) return natural;
    const QSize wanted = drawn(natural);
    if (wanted.width() <= 0 || wanted.height() <= 0) return natural;
    if (wanted.width() >= natural.width() || wanted.height() >= natural.height()) return natural;
    return wanted;
}

QImage Read(QIODevice& device, const ImageCodec::DrawnSize& drawn) {
    QImageReader reader(&device);
    reader.setAllocationLimit(ImageCodec::kAllocationLimitMb);
    reader.setAutoTransform(true);
    // The header first: nothing is decoded for a size that is empty or absurd.
    QSize natural = reader.size();
    if (!Acceptable(natural)) return {};
    // A picture turned a quarter by its orientation tag is drawn with its sides swapped, but the
    // reader scales it before it turns it.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? natural.transposed() : natural;
    const QSize target = DecodeSize(upright, drawn);
    if (target != upright) reader.setScaledSize(turned ? target.transposed() : target);
    QImage image = reader.read();
    // A reader may decode another size than its header gave (a GIF's screen around its frame)
    // or not scale: the bitmap itself is held to the limits and the drawn size.
    if (image.isNull() || !Acceptable(image.size())) return {};
    if (image.width() > target.width() || image.height() > target.height())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    return image;
}

}  // namespace

QImage ImageCodec::DecodeNow(const PictureSource& source, const DrawnSize& drawn) {
    if (!source.file.isEmpty()) {
        const QFileInfo info(source.file);
        if (!info.isFile() || info.size() <= 0 || info.size() > kMaxFileBytes) return {};
        QFile file(source.file);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return Read(file, drawn);
    }
    if (source.bytes.isEmpty() || source.bytes.size() > kMaxFileBytes) return {};
    QBuffer buffer;
    buffer.setData(source.bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return Read(buffer, drawn);
}

QByteArray ImageCodec::EncodePng(const QImage& picture) {
    if (picture.isNull()) return {};
    const bool alpha = picture.hasAlphaChannel();
    // The bytes in PNG's order whatever the machine's, the colours not premultiplied.
    const QImage rows = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray png;
    if (rows.isNull() || !WritePng(rows, alpha, &png)) return {};
    return png;
}

void QtImageCodec::Decode(QObject* context, PictureSource source, DrawnSize drawn, Decoded decoded, Failed failed) {
    // The context guards the call: a page or holder that is gone by then hears nothing.
    QObject* guard = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, guard, [source = std::move(source), drawn = std::move(drawn),
                                    decoded = std::move(decoded), failed = std::move(failed)] {
        const QImage image = DecodeNow(source, drawn);
        if (image.isNull()) {
            if (failed) failed();
        } else if (decoded) {
            decoded(image);
        }
    });
}
