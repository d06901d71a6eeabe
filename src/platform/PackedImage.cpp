#include "PackedImage.h"

#include "MappedPixels.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

PackedImage::PackedImage(const QImage& image) {
    if (image.isNull() || image.depth() % 8 != 0) return;
    size_ = image.size();
    format_ = image.format();
    ratio_ = image.devicePixelRatio();
    const int line = LineBytes();
    rowsPerBand_ = std::max(1, kBandBytes / line);
    // Rows that do not follow one another in memory (a part of a larger image) are gathered first.
    const bool contiguous = image.bytesPerLine() == line;
    std::vector<char> gathered(contiguous ? 0 : size_t(rowsPerBand_) * size_t(line));
    std::vector<char> packed(size_t(LZ4_compressBound(rowsPerBand_ * line)));
    ends_.reserve(size_t((size_.height() + rowsPerBand_ - 1) / rowsPerBand_));
    for (int y = 0; y < size_.height(); y += rowsPerBand_) {
        const int rows = std::min(rowsPerBand_, size_.height() - y);
        const char* from = reinterpret_cast<const char*>(image.constScanLine(y));
        if (!contiguous) {
            for (int r = 0; r < rows; ++r)
                std::memcpy(gathered.data() + size_t(r) * size_t(line), image.constScanLine(y + r), size_t(line));
            from = gathered.data();
        }
        const int n = LZ4_compress_default(from, packed.data(), rows * line, int(packed.size()));
        if (n <= 0) {
            *this = PackedImage();
            return;
        }
        bytes_.append(packed.data(), n);
        ends_.push_back(int(bytes_.size()));
    }
    bytes_.squeeze();
}

QImage PackedImage::Unpack() const {
    if (IsNull()) return QImage();
    // Memory handed over at once: every byte is written.
    QImage image = MappedPixels::Image(size_, format_);
    if (image.isNull()) image = QImage(size_, format_);
    if (image.isNull()) return QImage();
    const int line = LineBytes();
    const bool contiguous = image.bytesPerLine() == line;
    std::vector<char> band(contiguous ? 0 : size_t(rowsPerBand_) * size_t(line));
    int start = 0;
    for (size_t b = 0; b < ends_.size(); ++b) {
        const int y = int(b) * rowsPerBand_;
        const int rows = std::min(rowsPerBand_, size_.height() - y);
        char* to = contiguous ? reinterpret_cast<char*>(image.scanLine(y)) : band.data();
        if (LZ4_decompress_safe(bytes_.constData() + start, to, ends_[b] - start, rows * line) != rows * line)
            return QImage();
        if (!contiguous)
            for (int r = 0; r < rows; ++r)
                std::memcpy(image.scanLine(y + r), band.data() + size_t(r) * size_t(line), size_t(line));
        start = ends_[b];
    }
    image.setDevicePixelRatio(ratio_);
    return image;
}
