#include "platform/OverBlend.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Wide enough for the vector loop and an odd tail, a few rows.
constexpr int kWidth = 61;
constexpr int kRows = 3;

// A premultiplied pixel of any colour and alpha.
QRgb Premultiplied(QRandomGenerator& random) {
    const int a = random.bounded(256);
    return qPremultiply(qRgba(random.bounded(256), random.bounded(256), random.bounded(256), a));
}

QImage Filled(QImage::Format format, const std::function<QRgb(int x, int y)>& pixel) {
    QImage image(kWidth, kRows, format);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel(x, y);
    return image;
}

// What a veil's picture may hold: a plain fill of one colour, and what its edges and a
// picture of anything hold.
struct PictureCase {
    const char* name;
    std::function<QRgb(QRandomGenerator&, int x, int y)> pixel;
    bool oneColour;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

const PictureCase kPictures[] = {
    {"Black", [](QRandomGenerator&, int, int) { return 0xff000000u; }, true},
    {"HalfInk", [](QRandomGenerator&, int, int) { return qPremultiply(qRgba(0x2E, 0x3A, 0x59, 128)); }, true},
    {"White", [](QRandomGenerator&, int, int) { return 0xffffffffu; }, true},
    {"Clear", [](QRandomGenerator&, int, int) { return 0u; }, true},
    {"AnyPixels", [](QRandomGenerator& r, int, int) { return Premultiplied(r); }, false},
    {"AntialiasedEdges",
     [](QRandomGenerator& r, int x, int) { return x < 2 || x > kWidth - 3 ? qPremultiply(qRgba(0, 0, 0, r.bounded(256))) : 0xff000000u; },
     false},
};

class PlatformOverBlend : public ::testing::TestWithParam<PictureCase> {};

// Over RGB32 and premultiplied pixels beneath, at every opacity a fade passes through (and at
// the edges of each of Qt's 256ths), the blend writes exactly what Qt's blit of the picture
// at that opacity leaves on the pixels beneath.
TEST_P(PlatformOverBlend, WritesWhatQtsBlitLeaves) {
    QRandomGenerator random(7);
    std::vector<double> opacities;
    for (int i = 0; i <= 1000; ++i) opacities.push_back(i / 1000.0);
    for (int step = 1; step <= 256; ++step) {
        opacities.push_back(step / 256.0);
        opacities.push_back(step / 256.0 - 1e-9);
    }
    const PictureCase& c = GetParam();
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format == QImage::Format_RGB32 ? "over RGB32" : "over premultiplied");
        const QImage over = Filled(QImage::Format_ARGB32_Premultiplied, [&](int x, int y) { return c.pixel(random, x, y); });
        const QImage under = Filled(format, [&](int, int) {
            return format == QImage::Format_RGB32 ? (random.generate() | 0xff000000u) : Premultiplied(random);
        });
        int mismatches = 0;
        for (double opacity : opacities) {
            QImage expected = under;
            {
                QPainter p(&expected);
                p.setOpacity(opacity);
                p.drawImage(0, 0, over);
            }
            QImage blended(under.size(), format);
            const int alpha = OverBlend::Alpha(opacity);
            for (int y = 0; y < kRows; ++y) {
                auto* to = reinterpret_cast<quint32*>(blended.scanLine(y));
                const auto* u = reinterpret_cast<const quint32*>(under.constScanLine(y));
                const auto* o = reinterpret_cast<const quint32*>(over.constScanLine(y));
                if (c.oneColour) OverBlend::RowOfColour(to, u, o[0], kWidth, alpha);
                else OverBlend::Row(to, u, o, kWidth, alpha);
            }
            if (blended != expected && ++mismatches <= 3) ADD_FAILURE() << "at opacity " << opacity;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PlatformOverBlend, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Short rows and rows starting anywhere: each pixel is blended on its own.
TEST(PlatformOverBlendRows, AnyLengthFromAnyPixel) {
    QRandomGenerator random(3);
    std::vector<quint32> under(40), expected(40), to(40);
    for (quint32& u : under) u = random.generate() | 0xff000000u;
    const quint32 colour = 0xff000000u;
    const int alpha = OverBlend::Alpha(0.3);
    for (int from = 0; from < 9; ++from)
        for (int count = 0; count <= 40 - from; count += 3) {
            std::fill(to.begin(), to.end(), 0x12345678u);
            OverBlend::RowOfColour(to.data() + from, under.data() + from, colour, count, alpha);
            for (int i = 0; i < 40; ++i) {
                quint32 want = 0x12345678u;
                if (i >= from && i < from + count) OverBlend::Row(&want, &under[size_t(i)], &colour, 1, alpha);
                ASSERT_EQ(to[size_t(i)], want) << "from " << from << ", " << count << " pixels, at " << i;
            }
        }
}

}  // namespace
