#pragma once

#include <QImage>
#include <atomic>
#include <cstddef>

// Pixel memory mapped from the system for an image and the images kept of parts of it. It goes
// back to the system when the last image over it goes, where the allocator would keep such blocks
// in its heap, growing with every tour, and its fresh pages read as clear. Every page is handed
// over at once: a painter blends over what is there, so a page first touched by a drawing was
// faulted in twice, read as the shared zero page and then copied to be written, each fault
// flushing it from the other threads' view of the mapping. A large image is given huge pages
// where the system has them.
class MappedPixels {
public:
    // When the pages are handed over: all at once, or part by part as the threads that draw the
    // parts ask for theirs (Populate), so that no one thread maps the whole image first.
    enum class Pages { Now, ByParts };
    // A clear image in memory of its own, with the mapping it lies in when asked for; null where
    // the system has none to give.
    static QImage Image(QSize size, QImage::Format format, MappedPixels** mapping = nullptr,
                        Pages pages = Pages::Now);
    // A clear image: as Image makes it where the system gives the memory, else from the heap,
    // filled (and then with no mapping).
    static QImage ClearImage(QSize size, QImage::Format format, MappedPixels** mapping = nullptr,
                             Pages pages = Pages::Now);
    // Hands over at once the pages of the given bytes of an image made with Pages::ByParts; of
    // any other image, whose pages are all there, it changes nothing.
    static void Populate(uchar* from, size_t bytes);

    uchar* Data() const { return data_; }
    // Another image over the mapping's pixels from `at`, which keeps them mapped while it lives.
    QImage Share(uchar* at, int width, int height, qsizetype stride, QImage::Format format);
    // Gives the pages past the first `bytes` (rounded up to a page) back to the system.
    void Trim(size_t bytes);

private:
    MappedPixels(uchar* data, size_t bytes) : data_(data), bytes_(bytes) {}
    static void Release(void* info);

    uchar* data_;
    size_t bytes_;
    std::atomic<int> images_{1};
};
