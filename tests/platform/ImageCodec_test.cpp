/*
 * Runs pictures through decoding and PNG encoding and checks sizes, pixels and failures. The
 * direct calls to DecodeNow take a file or bytes, with an optional function that maps the
 * picture's own size to the size it is drawn at. The later tests use codec objects that answer
 * through callbacks: one answers once time advances, the other holds its answers until the test
 * releases them.
 */
#include "DeferredImageCodec.h"
#include "Fixtures.h"
#include "Harness.h"
#include "platform/ImageCodec.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A file that can't be opened gives empty bytes, so the Missing case also tries a source with
// neither a file name nor data, which must fail as well.
QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DecodeCase {
    const char* name;
    const char* file;
    // A default QSize is -1 by -1, which isEmpty() reports as empty, so {} in the table marks a
    // failure.
    QSize size;  // empty: the decode fails
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, FromAFileAndFromBytesAlike) {
    const DecodeCase& c = GetParam();
    const QString file = PictureFixture(QString::fromLatin1(c.file));
    // Each source fills only one of the two fields, so the file and the bytes are decoded
    // independently and must agree.
    for (const PictureSource& source : {PictureSource{file, {}}, PictureSource{{}, Bytes(file)}}) {
        const QImage image = ImageCodec::DecodeNow(source);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.isNull()) << c.file;
        } else {
            ASSERT_FALSE(image.isNull()) << c.file;
            EXPECT_EQ(image.size(), c.size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Decoding,
                         ::testing::Values(DecodeCase{"Wide", "wide.png", {240, 120}},
                                           DecodeCase{"Tall", "tall.png", {120, 240}},
                                           DecodeCase{"Square", "square.png", {160, 160}},
                                           DecodeCase{"Corrupt", "corrupt.png", {}},
                                           DecodeCase{"Empty", "empty.png", {}},
                                           DecodeCase{"HugeHeader", "huge-header.png", {}},
                                           DecodeCase{"Missing", "no-such-picture.png", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodec, DecodesNoLargerThanDrawnAndNeverEnlarges) {
    const PictureSource wide{PictureFixture("wide.png"), {}};
    // The function receives the picture's own size, 240 x 120, and its answer of 120 x 60 becomes
    // the decoded size.
    const QImage half = ImageCodec::DecodeNow(wide, [](QSize s) { return s / 2; });
    EXPECT_EQ(half.size(), QSize(120, 60));
    // The scaled picture is the picture: the sun stays at the upper left, the hill at the bottom.
    EXPECT_EQ(half.pixelColor(30, 18), QColor(255, 210, 77));
    EXPECT_EQ(half.pixelColor(100, 55), QColor(139, 209, 124));
    // Three times the size would be 720 x 360, but the picture stays at its own 240 x 120.
    EXPECT_EQ(ImageCodec::DecodeNow(wide, [](QSize s) { return s * 3; }).size(), QSize(240, 120));
    // An invalid size sets no bound, so the picture comes back whole.
    EXPECT_EQ(ImageCodec::DecodeNow(wide, [](QSize) { return QSize(); }).size(), QSize(240, 120));
}

// A GIF of a 2 x 2 frame on a larger logical screen: its reader gives the frame's size as the
// picture's, then decodes the whole screen.
QByteArray GifOnAScreen(quint16 width, quint16 height) {
    QByteArray gif("GIF89a");
    // Each side is written low byte first, as GIF stores it: 400 is 0x0190 and becomes 90 01.
    for (quint16 side : {width, height}) gif += char(side & 0xFF), gif += char(side >> 8);
    // The length is given because the data holds zero bytes, and a QByteArray made from the
    // pointer alone would end at the first one.
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00"
                      "\x02\x00\x02\x00\x00\x02\x02\x84\x51\x00;",
                      33);
    return gif;
}

TEST(ImageCodec, APictureThatDecodesLargerThanItsHeaderSaysIsStillHeldToTheLimitsAndTheDrawnSize) {
    // Found by the picture fuzzer: a screen wider than the decoder accepts.
    EXPECT_TRUE(ImageCodec::DecodeNow(PictureSource{{}, GifOnAScreen(16386, 2)}).isNull());
    // The function ignores the size it is told and asks for 40 x 30, so the bound has to hold for
    // the 400 x 300 picture that really comes out. Only upper limits are checked, not an exact
    // size.
    const QImage drawn = ImageCodec::DecodeNow(PictureSource{{}, GifOnAScreen(400, 300)},
                                               [](QSize) { return QSize(40, 30); });
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LE(drawn.width(), 40);
    EXPECT_LE(drawn.height(), 30);
}

// Every pixel a different colour and alpha, faint ones included, so a row out of place, a
// channel swapped or a colour rounded through premultiplying shows.
QImage Varied(QSize size, QImage::Format format) {
    QImage picture(size, QImage::Format_ARGB32);
    // Pixel (10, 5) gets red 75, green 65, blue 141 and alpha 25. Premultiplying would store its
    // red as 7, which turns back into 71 and not 75, so such a detour is noticed.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 7 + y) & 255, (y * 13) & 255, (x * y + 91) & 255, (x + y * 3) & 255));
    // For the premultiplied case the rounding happens here, before encoding, so the comparison
    // starts from colours that are already rounded.
    return picture.convertToFormat(format);
}

TEST(ImageCodec, EncodesPngThatDecodesToTheSamePixels) {
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        // What decoding gives back: every pixel as it was, in this format.
        QImage::Format back;
    };
    const Case cases[] = {
        {"colours with their alpha, unpremultiplied", {37, 11}, QImage::Format_ARGB32, QImage::Format_ARGB32},
        {"premultiplied", {16, 16}, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {"opaque, stored without alpha", {733, 5}, QImage::Format_RGB32, QImage::Format_RGB32},
        {"one pixel", {1, 1}, QImage::Format_ARGB32, QImage::Format_ARGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Varied(c.size, c.format);
        const QByteArray png = ImageCodec::EncodePng(picture);
        ASSERT_TRUE(png.startsWith("\x89PNG"));
        const QImage back = ImageCodec::DecodeNow(PictureSource{{}, png});
        ASSERT_EQ(back.size(), c.size);
        // Checked apart from the pixels, since converting both pictures to one format below would
        // hide an alpha channel gained or lost.
        EXPECT_EQ(back.hasAlphaChannel(), picture.hasAlphaChannel());
        // QImage equality also compares formats, and the decoder may choose another than the
        // original had, so both sides are brought to the same one first.
        EXPECT_EQ(back.convertToFormat(c.back), picture.convertToFormat(c.back));
    }
    // A null image gives no bytes at all, not a PNG without pixels.
    EXPECT_TRUE(ImageCodec::EncodePng(QImage()).isEmpty());
}

TEST(ImageCodec, TheAppsDecoderAnswersLaterAndNotWhenItsContextIsGone) {
    Harness h;
    QtImageCodec codec;
    QSize got;
    int failures = 0;
    QObject context;
    codec.Decode(&context, PictureSource{PictureFixture("tall.png"), {}}, {}, [&](const QImage& i) { got = i.size(); },
                 [&] { ++failures; });
    // A wrong success here would leave the failure count at 0, so the check after the advance
    // would catch it.
    codec.Decode(&context, PictureSource{PictureFixture("corrupt.png"), {}}, {}, [&](const QImage&) { got = {}; },
                 [&] { ++failures; });
    EXPECT_TRUE(got.isEmpty()) << "answered inside the call";
    EXPECT_EQ(failures, 0);
    // Both answers arrive during this step; the checks before it show that neither callback ran
    // inside Decode.
    h.Advance(16);
    EXPECT_EQ(got, QSize(120, 240));
    EXPECT_EQ(failures, 1);

    auto gone = std::make_unique<QObject>();
    bool called = false;
    // Both callbacks set the same flag, so a success and a failure are equally forbidden once the
    // context is gone.
    codec.Decode(gone.get(), PictureSource{PictureFixture("wide.png"), {}}, {}, [&](const QImage&) { called = true; },
                 [&] { called = true; });
    // The context is destroyed while the answer is still due, before time moves on.
    gone.reset();
    h.Advance(16);
    EXPECT_FALSE(called);
}

TEST(DeferredImageCodec, FinishesInTheOrderTheTestChooses) {
    DeferredImageCodec codec;
    QStringList order;
    QObject context;
    // The callbacks run after the loop has ended, so they capture name by value; a reference to
    // the loop variable would dangle by then.
    for (const char* name : {"wide.png", "tall.png", "corrupt.png"})
        codec.Decode(&context, PictureSource{PictureFixture(name), {}}, {},
                     [&order, name](const QImage&) { order << QString::fromLatin1(name); },
                     [&order, name] { order << QStringLiteral("failed ") + QString::fromLatin1(name); });
    EXPECT_EQ(codec.Pending(), 3);
    // The requests went in as wide, tall, corrupt, so the answers come in reverse, and the failure
    // takes its turn in that order like the rest.
    codec.FinishNewestFirst();
    EXPECT_EQ(order, (QStringList{"failed corrupt.png", "tall.png", "wide.png"}));
}

}  // namespace
