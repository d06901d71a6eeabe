#include "MappedPixels.h"

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr size_t kHuge = size_t(2) << 20;

// Maps `bytes` of fresh memory, every page handed over at once unless `now` is false. A mapping
// of several huge pages (2 MB each) starts on one and asks for them: a screen's picture is then
// eight pages to clear and map instead of four thousand, which costs a fifth of the time to take
// and to give back.
void* Map(size_t bytes, bool now) {
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    if (bytes >= 2 * kHuge) {
        void* spare = mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (spare != MAP_FAILED) {
            auto* from = static_cast<uchar*>(spare);
            auto* at = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(from) + kHuge - 1) & ~(kHuge - 1));
            // The mapping is trimmed to its aligned part, so nothing beyond `bytes` stays mapped.
            if (at > from) munmap(from, size_t(at - from));
            if (from + bytes + kHuge > at + bytes) munmap(at + bytes, size_t(from + bytes + kHuge - (at + bytes)));
            madvise(at, bytes, MADV_HUGEPAGE);
            if (!now || madvise(at, bytes, MADV_POPULATE_WRITE) == 0) return at;
            // A system without either advice: the mapping is made as below.
            munmap(at, bytes);
        }
    }
#endif
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | (now ? MAP_POPULATE : 0),
                      -1, 0);
    return data == MAP_FAILED ? nullptr : data;
}

}  // namespace
#endif

QImage MappedPixels::Image(QSize size, QImage::Format format, MappedPixels** mapping, Pages pages) {
    if (mapping) *mapping = nullptr;
#ifdef Q_OS_UNIX
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    if (bytes == 0 || QImage::toPixelFormat(format).bitsPerPixel() != 32) return QImage();
    void* data = Map(bytes, pages == Pages::Now);
    if (!data) return QImage();
    auto* m = new MappedPixels(static_cast<uchar*>(data), bytes);
    if (mapping) *mapping = m;
    return QImage(m->data_, size.width(), size.height(), qsizetype(size.width()) * 4, format, Release, m);
#else
    Q_UNUSED(size);
    Q_UNUSED(format);
    return QImage();
#endif
}

QImage MappedPixels::ClearImage(QSize size, QImage::Format format, MappedPixels** mapping, Pages pages) {
    QImage image = Image(size, format, mapping, pages);
    if (image.isNull()) {
        image = QImage(size, format);
        image.fill(0);
    }
    return image;
}

void MappedPixels::Populate(uchar* from, size_t bytes) {
#if defined(Q_OS_UNIX) && defined(MADV_POPULATE_WRITE)
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(from) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + bytes + page - 1) & ~(page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(from);
    Q_UNUSED(bytes);
#endif
}

QImage MappedPixels::Share(uchar* at, int width, int height, qsizetype stride, QImage::Format format) {
    ++images_;
    return QImage(at, width, height, stride, format, Release, this);
}

void MappedPixels::Trim(size_t bytes) {
#ifdef Q_OS_UNIX
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t keep = (bytes + page - 1) / page * page;
    if (keep < bytes_ && munmap(data_ + keep, bytes_ - keep) == 0) bytes_ = keep;
#else
    Q_UNUSED(bytes);
#endif
}

void MappedPixels::Release(void* info) {
    auto* m = static_cast<MappedPixels*>(info);
    if (--m->images_ > 0) return;
#ifdef Q_OS_UNIX
    munmap(m->data_, m->bytes_);
#endif
    delete m;
}
