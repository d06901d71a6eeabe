/*
 * Checks what a BlitRecorder, painted on through an ordinary QPainter, writes down about each
 * drawing call. Each table entry draws once under a fixed opacity and antialiasing; the test then
 * reads the recorded call and the touched area. Plain fills must give exact device coordinates,
 * and other drawing must count as touching the whole surface. Calls are also compared between
 * recordings.
 */
#include "platform/BlitRecorder.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A fill of a rectangle in one colour, unturned, is recorded as a fill of its device pixels, with
// its colour, opacity and antialiasing; anything else that is not a picture is recorded as
// drawing somewhere unknown.
struct FillCase {
    const char* name;
    std::function<void(QPainter&)> draw;
    bool fill;
    // Expected device coordinates; left empty and not compared when fill is false.
    QRectF at;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Partly transparent, so the tests see that the colour's own alpha is recorded apart from the
// painter's opacity.
const QColor kInk(0x2E, 0x3A, 0x59, 200);

const FillCase kFills[] = {
    {"FillRect", [](QPainter& p) { p.fillRect(QRectF(1.5, 2, 10, 4), kInk); }, true, QRectF(1.5, 2, 10, 4)},
    {"FillPathOfARectangle",
     [](QPainter& p) {
         QPainterPath path;
         // Corners of radius zero leave a plain rectangle, so this path must be recognised as a
         // fill.
         path.addRoundedRect(QRectF(1.5, 2, 10, 4), 0, 0);
         p.fillPath(path, kInk);
     },
     true, QRectF(1.5, 2, 10, 4)},
    {"ScaledAndMoved",
     [](QPainter& p) {
         // The scale applies first, then the move: x is 10 + 2 * 1 = 12, y is 20 + 3 * 1 = 23, and
         // 4 by 2 becomes 8 by 6.
         p.translate(10, 20);
         p.scale(2, 3);
         p.fillRect(QRectF(1, 1, 4, 2), kInk);
     },
     true, QRectF(12, 23, 8, 6)},
    {"RoundedRectangle",
     [](QPainter& p) {
         QPainterPath path;
         path.addRoundedRect(QRectF(1, 2, 10, 4), 2, 2);
         p.fillPath(path, kInk);
     },
     false, QRectF()},
    {"Outlined",
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(kInk);
         p.drawRect(QRectF(1, 2, 10, 4));
     },
     false, QRectF()},
    {"Turned",
     [](QPainter& p) {
         p.rotate(30);
         p.fillRect(QRectF(1, 2, 10, 4), kInk);
     },
     false, QRectF()},
    {"GradientBrush", [](QPainter& p) { p.fillRect(QRectF(1, 2, 10, 4), QLinearGradient(0, 0, 10, 0)); }, false, QRectF()},
};

class PlatformBlitRecorderFills : public ::testing::TestWithParam<FillCase> {};

TEST_P(PlatformBlitRecorderFills, RecordsWhatAFillWouldCover) {
    BlitRecorder recorder(QSize(100, 100), 1);
    recorder.KeepPictures();
    {
        // The block ends the painter before the recording is read.
        QPainter p(&recorder);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(0.25);
        GetParam().draw(p);
    }
    ASSERT_EQ(recorder.Calls().size(), 1);
    const BlitRecorder::Call& call = recorder.Calls().front();
    EXPECT_EQ(call.fill, GetParam().fill);
    EXPECT_TRUE(recorder.Pictures().front().isNull());
    if (!GetParam().fill) {
        // A negative picture marks unknown pixels, while a fill carries 0, so fill and picture
        // have to be read together.
        EXPECT_LT(call.picture, 0) << "a call of unknown pixels";
        EXPECT_EQ(recorder.Touched(), QRect(0, 0, 100, 100));
        return;
    }
    EXPECT_EQ(call.picture, 0);
    EXPECT_EQ(call.at, GetParam().at);
    EXPECT_EQ(call.colour, kInk.rgba());
    EXPECT_DOUBLE_EQ(call.opacity, 0.25);
    EXPECT_TRUE(call.antialiased);
    // The touched area grows to whole pixels: 1.5 to 11.5 across becomes 1 to 12, a width of 11.
    EXPECT_EQ(recorder.Touched(), GetParam().at.toAlignedRect());
}

INSTANTIATE_TEST_SUITE_P(Fills, PlatformBlitRecorderFills, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

// Two recordings of the same fill are equal; a fill moved by a fraction of a pixel, or of another
// colour, is not.
TEST(PlatformBlitRecorder, EqualFillsDrawTheSamePixels) {
    const auto record = [](const QRectF& r, QColor colour) {
        BlitRecorder recorder(QSize(50, 50), 1);
        QPainter p(&recorder);
        p.fillRect(r, colour);
        p.end();
        return recorder.Calls();
    };
    EXPECT_EQ(record(QRectF(1, 1, 5, 5), Qt::black), record(QRectF(1, 1, 5, 5), Qt::black));
    EXPECT_NE(record(QRectF(1, 1, 5, 5), Qt::black), record(QRectF(1.3, 1, 5, 5), Qt::black));
    EXPECT_NE(record(QRectF(1, 1, 5, 5), Qt::black), record(QRectF(1, 1, 5, 5), Qt::white));
}

}  // namespace
