#include "ImageCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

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
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(picture)) return {};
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
