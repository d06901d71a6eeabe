/*
 * Packs an image's rows into separately compressed LZ4 bands and rebuilds the image from them. The
 * constructor shares out the bands in consecutive runs, each share collecting its output apart,
 * then joins the outputs in band order and records where each band ends. Unpack uses those ends to
 * find any band without reading those before it, so its shares can write their own rows of the new
 * image independently. Both directions must derive the same line length and rows per band, since
 * neither is stored with the packed bytes. A failure in any band gives a null result, not a
 * partial picture.
 */
#include "PackedImage.h"

#include "MappedPixels.h"
#include "ShareOut.h"

#include <lz4.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// The first band of each share, and one past the last: the bands in that many runs of rows.
int FirstBandOf(int share, int shares, int bands) { return int(qint64(bands) * share / shares); }

// Never more shares than bands, so no share is empty: 10 bands in 4 shares start at 0, 2, 5 and 7.
int SharesFor(int bands, QThreadPool* pool) { return pool ? std::min(PackedImage::kMaxShares, bands) : 1; }

}  // namespace

PackedImage::PackedImage(const QImage& image, QThreadPool* pool) {
    // Line lengths are counted in whole bytes, so an image of 1-bit pixels, for one, stays null
    // here.
    if (image.isNull() || image.depth() % 8 != 0) return;
    size_ = image.size();
    format_ = image.format();
    ratio_ = image.devicePixelRatio();
    const int line = LineBytes();
    // An image shorter than a band is one band of its own height, and its buffers no larger.
    rowsPerBand_ = std::clamp(kBandBytes / line, 1, size_.height());
    // Rounded up, so the last band may be short: 1920 by 1080 at 4 bytes a pixel gives 34 rows a
    // band and 32 bands, the last of 26 rows.
    const int bands = (size_.height() + rowsPerBand_ - 1) / rowsPerBand_;
    const int shares = SharesFor(bands, pool);
    // Rows that do not follow one another in memory (a part of a larger image) are gathered first.
    const bool contiguous = image.bytesPerLine() == line;
    // One slot to a share, sized beforehand: the threads append without a lock, and the order they
    // finish in does not matter.
    std::vector<QByteArray> packed(static_cast<size_t>(shares));
    std::vector<std::vector<int>> sizes(static_cast<size_t>(shares));
    std::atomic<bool> failed{false};
    ShareOut(pool, shares, [&](int share) {
        std::vector<char> gathered(contiguous ? 0 : size_t(rowsPerBand_) * size_t(line));
        std::vector<char> out(size_t(LZ4_compressBound(rowsPerBand_ * line)));
        for (int band = FirstBandOf(share, shares, bands); band < FirstBandOf(share + 1, shares, bands); ++band) {
            const int y = band * rowsPerBand_;
            const int rows = std::min(rowsPerBand_, size_.height() - y);
            const char* from = reinterpret_cast<const char*>(image.constScanLine(y));
            if (!contiguous) {
                for (int r = 0; r < rows; ++r)
                    std::memcpy(gathered.data() + size_t(r) * size_t(line), image.constScanLine(y + r), size_t(line));
                from = gathered.data();
            }
            const int n = LZ4_compress_default(from, out.data(), rows * line, int(out.size()));
            if (n <= 0) {
                failed = true;
                return;
            }
            packed[size_t(share)].append(out.data(), n);
            sizes[size_t(share)].push_back(n);
        }
    });
    if (failed) {
        *this = PackedImage();
        return;
    }
    qsizetype total = 0;
    for (const QByteArray& bytes : packed) total += bytes.size();
    bytes_.reserve(total);
    ends_.reserve(size_t(bands));
    for (int share = 0; share < shares; ++share) {
        bytes_.append(packed[size_t(share)]);
        int end = ends_.empty() ? 0 : ends_.back();
        // The sizes become running ends, carried on from the share before: bands of 100, 50 and 70
        // bytes end at 100, 150 and 220.
        for (int n : sizes[size_t(share)]) ends_.push_back(end += n);
    }
}

QImage PackedImage::Unpack(QThreadPool* pool) const {
    if (IsNull()) return QImage();
    const int bands = int(ends_.size());
    const int shares = SharesFor(bands, pool);
    // Every byte is written: the memory is handed over at once, each share taking its own rows.
    const auto pages = shares > 1 ? MappedPixels::Pages::ByParts : MappedPixels::Pages::Now;
    QImage image = MappedPixels::Image(size_, format_, nullptr, pages);
    // The heap image is not cleared, which does no harm as the bands cover every row.
    if (image.isNull()) image = QImage(size_, format_);
    if (image.isNull()) return QImage();
    const int line = LineBytes();
    const bool contiguous = image.bytesPerLine() == line;
    std::atomic<bool> failed{false};
    // Taken once before the work is shared out, as the non-const bits() may detach the image.
    uchar* const pixels = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ShareOut(pool, shares, [&](int share) {
        const int first = FirstBandOf(share, shares, bands), last = FirstBandOf(share + 1, shares, bands);
        const int top = first * rowsPerBand_, bottom = std::min(size_.height(), last * rowsPerBand_);
        MappedPixels::Populate(pixels + qsizetype(top) * stride, size_t(bottom - top) * size_t(stride));
        std::vector<char> band(contiguous ? 0 : size_t(rowsPerBand_) * size_t(line));
        for (int b = first; b < last; ++b) {
            const int y = b * rowsPerBand_;
            const int rows = std::min(rowsPerBand_, size_.height() - y);
            const int start = b == 0 ? 0 : ends_[size_t(b - 1)];
            char* to = contiguous ? reinterpret_cast<char*>(pixels + qsizetype(y) * stride) : band.data();
            // A band must unpack to exactly its rows' bytes; a shorter result would leave pixels
            // unwritten, so it counts as failure too.
            if (LZ4_decompress_safe(bytes_.constData() + start, to, ends_[size_t(b)] - start, rows * line) != rows * line) {
                failed = true;
                return;
            }
            if (!contiguous)
                for (int r = 0; r < rows; ++r)
                    std::memcpy(pixels + qsizetype(y + r) * stride, band.data() + size_t(r) * size_t(line), size_t(line));
        }
    });
    if (failed) return QImage();
    image.setDevicePixelRatio(ratio_);
    return image;
}
