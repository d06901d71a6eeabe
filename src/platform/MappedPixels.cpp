#include "MappedPixels.h"

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

QImage MappedPixels::Image(QSize size, QImage::Format format, MappedPixels** mapping) {
    if (mapping) *mapping = nullptr;
#ifdef Q_OS_UNIX
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    if (bytes == 0 || QImage::toPixelFormat(format).bitsPerPixel() != 32) return QImage();
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED) return QImage();
    auto* m = new MappedPixels(static_cast<uchar*>(data), bytes);
    if (mapping) *mapping = m;
    return QImage(m->data_, size.width(), size.height(), qsizetype(size.width()) * 4, format, Release, m);
#else
    Q_UNUSED(size);
    Q_UNUSED(format);
    return QImage();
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
