#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

class QThreadPool;

// An image's pixels packed small, each band of rows on its own (LZ4): the app's pictures are
// mostly large runs of one colour and pack to a twentieth of their size. The picture cache keeps
// the drawings it drops so, and a page seen again unpacks them in a few milliseconds, where
// drawing them anew from their pictures takes tens.
class PackedImage {
public:
    PackedImage() = default;
    // Packed with the bands shared out among this thread and the pool's, when there is one.
    explicit PackedImage(const QImage& image, QThreadPool* pool = nullptr);

    bool IsNull() const { return size_.isEmpty(); }
    // The image as it was packed, pixel ratio included; null where no memory was to be had.
    QImage Unpack(QThreadPool* pool = nullptr) const;
    // The bytes the pixels take unpacked.
    qint64 PixelBytes() const { return IsNull() ? 0 : qint64(LineBytes()) * size_.height(); }
    // The bytes the packed pixels take.
    qint64 Bytes() const { return bytes_.size() + qint64(ends_.size() * sizeof(int)); }

    // A band of rows packs about this many bytes of pixels.
    static constexpr int kBandBytes = 256 * 1024;
    // Bands are packed and unpacked in at most this many runs at once: more threads only wait
    // for the memory.
    static constexpr int kMaxShares = 4;

private:
    int LineBytes() const { return size_.width() * (QImage::toPixelFormat(format_).bitsPerPixel() / 8); }

    QSize size_;
    QImage::Format format_ = QImage::Format_Invalid;
    double ratio_ = 1;
    int rowsPerBand_ = 1;
    QByteArray bytes_;
    std::vector<int> ends_;  // where each band's bytes end in bytes_
};
