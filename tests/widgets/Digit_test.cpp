#include "Harness.h"
#include "widgets/Digit.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct DigitCase {
    int value;
    const char* language;
    int frame;
};

// What SetDigit shows on a new tile: the first glyph set for english and french, the second for
// arabic and lebanese, and no change for any other text.
const DigitCase kDigitCases[] = {
    {0, "english", 1}, {9, "french", 10}, {7, "arabic", 18}, {0, "lebanese", 11}, {9, "lebanese", 20},
    {5, "", 1},        {5, "german", 1},  {5, "Arabic", 1},
};

TEST(Digit, ShowsTheFrameOfItsValueInTheLanguagesGlyphs) {
    Harness h;
    for (const DigitCase& c : kDigitCases) {
        Digit digit(h.Svc());
        digit.SetDigit(c.value, QString::fromLatin1(c.language));
        EXPECT_EQ(digit.CurrentFrame(), c.frame) << c.value << " " << c.language;
        EXPECT_EQ(digit.GetDigit(), c.value) << c.value << " " << c.language;
    }
}

TEST(Digit, KeepsItsValueToBeDrawnAgainInAnotherLanguage) {
    Harness h;
    Digit digit(h.Svc());
    EXPECT_EQ(digit.CurrentFrame(), 1);
    EXPECT_EQ(digit.GetDigit(), 0);
    digit.SetDigit(7, "arabic");
    digit.SetDigit(digit.GetDigit(), "french");
    EXPECT_EQ(digit.CurrentFrame(), 8);
    digit.SetDigit(5);
    EXPECT_EQ(digit.CurrentFrame(), 6);
    // A language outside the four keeps the glyph on show while the value changes.
    digit.SetDigit(3, "");
    EXPECT_EQ(digit.CurrentFrame(), 6);
    EXPECT_EQ(digit.GetDigit(), 3);
}

TEST(Digit, AValueWithoutAGlyphShowsNoOtherDigit) {
    Harness h;
    for (int value : {10, 12, 25, -1, -2147483647 - 1}) {
        Digit digit(h.Svc());
        digit.SetDigit(4, "english");
        digit.SetDigit(value, "english");
        EXPECT_EQ(digit.GetDigit(), value);
        // Not a neighbouring frame of the other glyph set: nothing is drawn at all.
        QImage image(90, 110, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        digit.paint(&p, nullptr, nullptr);
        p.end();
        EXPECT_EQ(image, [] {
            QImage blank(90, 110, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return blank;
        }()) << value;
    }
}

}  // namespace
