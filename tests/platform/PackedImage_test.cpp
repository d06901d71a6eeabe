/*
 * Checks that an image packed by PackedImage comes back from Unpack with the same pixels, format
 * and pixel ratio, and that ShareOut runs each share exactly once. Picture paints the input, and
 * the packing tests compare the unpacked image with it or with a copied part of it. Packing and
 * unpacking are tried with and without a thread pool, as the result must not depend on who did the
 * work. The ShareOut test also blocks the pool's threads, to show that the caller can finish
 * alone.
 */
#include "platform/PackedImage.h"
#include "platform/ShareOut.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A picture as the app's are: runs of one colour, antialiased edges, and a patch of noise.
QImage Picture(QSize size, QImage::Format format) {
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 200, 60, 220));
    p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size) * 0.8).translated(size.width() * 0.1, 1.5));
    p.end();
    // The fixed seed gives the same noise on each run. Full alpha keeps the raw values valid in
    // the premultiplied format, where no colour channel may exceed alpha.
    QRandomGenerator noise(7);
    for (int y = 0; y < std::min(40, size.height()); ++y)
        for (int x = 0; x < std::min(40, size.width()); ++x) image.setPixel(x, y, noise.generate() | 0xff000000);
    return image;
}

TEST(PackedImage, UnpacksToTheSamePixels) {
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        double ratio;
    };
    const Case cases[] = {
        {"one band", {120, 80}, QImage::Format_ARGB32_Premultiplied, 1},
        {"many bands, the last one short", {2561, 1601}, QImage::Format_ARGB32_Premultiplied, 2},
        {"one row wider than a band", {70000, 1}, QImage::Format_ARGB32_Premultiplied, 1},
        {"opaque", {300, 500}, QImage::Format_RGB32, 1.5},
    };
    // Packed and unpacked by this thread alone or with others, in every pairing.
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    for (const Case& c : cases) {
        QImage image = Picture(c.size, c.format);
        image.setDevicePixelRatio(c.ratio);
        for (QThreadPool* packer : {static_cast<QThreadPool*>(nullptr), &pool})
            for (QThreadPool* unpacker : {static_cast<QThreadPool*>(nullptr), &pool}) {
                const PackedImage packed(image, packer);
                ASSERT_FALSE(packed.IsNull()) << c.name;
                const QImage again = packed.Unpack(unpacker);
                EXPECT_EQ(again.format(), image.format()) << c.name;
                EXPECT_EQ(again.devicePixelRatio(), c.ratio) << c.name;
                EXPECT_EQ(again, image) << c.name << (packer ? ", packed by threads" : "")
                                        << (unpacker ? ", unpacked by threads" : "");
            }
        const PackedImage packed(image);
        EXPECT_EQ(packed.PixelBytes(), image.sizeInBytes()) << c.name;
        // Only the 2561 by 1601 case is this tall: 16,400,644 bytes of pixels must pack to less
        // than a tenth of that.
        if (c.size.height() > 1000) {
            EXPECT_LT(packed.Bytes() * 10, image.sizeInBytes()) << c.name << " packs small";
        }
    }
}

// A part of a larger image, its rows apart in memory, packs its own pixels only.
TEST(PackedImage, APartOfALargerImageUnpacksToItsOwnPixels) {
    const QImage large = Picture({900, 700}, QImage::Format_ARGB32_Premultiplied);
    const QRect part(13, 27, 401, 650);
    // This image wraps the memory of the large one without copying, so the large one must outlive
    // it. Its rows hold 401 * 4 = 1604 bytes but start 3600 bytes apart.
    const QImage shared(large.constScanLine(part.y()) + part.x() * 4, part.width(), part.height(),
                        large.bytesPerLine(), large.format());
    const QImage again = PackedImage(shared).Unpack();
    EXPECT_EQ(again.bytesPerLine(), part.width() * 4);
    EXPECT_EQ(again, large.copy(part));
}

TEST(PackedImage, ANullImagePacksToNothing) {
    // Braces are needed here: with round brackets the line would declare a function.
    const PackedImage packed{QImage()};
    EXPECT_TRUE(packed.IsNull());
    EXPECT_TRUE(packed.Unpack().isNull());
    EXPECT_EQ(packed.Bytes(), 0);
    EXPECT_TRUE(PackedImage().Unpack().isNull());
}

// Every share runs once, on whichever thread takes it; with the pool's threads all busy, this
// thread runs them all and does not wait for the pool.
TEST(ShareOut, RunsEveryShareOnceWhateverThePoolIsDoing) {
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    for (bool busy : {false, true}) {
        // The pool's tasks hold this semaphore by reference, so each round waits for the pool
        // before the semaphore goes out of scope.
        QSemaphore release;
        if (busy)
            for (int i = 0; i < 2; ++i) pool.start([&] { release.acquire(); });
        std::mutex lock;
        // A multiset keeps duplicates, so a share run twice would show as well as one left out.
        std::multiset<int> ran;
        std::set<std::thread::id> threads;
        ShareOut(&pool, 16, [&](int share) {
            std::lock_guard<std::mutex> hold(lock);
            ran.insert(share);
            threads.insert(std::this_thread::get_id());
        });
        std::multiset<int> all;
        for (int share = 0; share < 16; ++share) all.insert(share);
        EXPECT_EQ(ran, all) << (busy ? "busy pool" : "free pool");
        if (busy) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        }
        // Released only after ShareOut has returned: if it waited for the blocked threads, the
        // test would hang above.
        release.release(2);
        pool.waitForDone();
    }
    int ran = 0;
    // The counter has no lock, which is right only while a null pool keeps the shares on this
    // thread.
    ShareOut(nullptr, 3, [&](int) { ++ran; });
    EXPECT_EQ(ran, 3);
}

}  // namespace
