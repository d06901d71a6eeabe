#include "Harness.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The clock page's hour and minute hands end inside the ring of numerals, so a child reads
// every numeral at every time: showing the two hands changes no pixel on or around a numeral.
constexpr int kInkDistance = 60;

bool IsInk(QRgb p) {
    const QColor ink(0x2E, 0x3A, 0x59);
    return std::abs(qRed(p) - ink.red()) + std::abs(qGreen(p) - ink.green()) + std::abs(qBlue(p) - ink.blue()) <
           kInkDistance;
}

// A pixel on a numeral's glyph or within a few pixels of it: a hand drawn there, whatever its
// colour, covers part of the glyph's shape.
bool NearInk(const QImage& image, int x, int y) {
    constexpr int kReach = 3;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx)
            if (image.rect().contains(x + dx, y + dy) && IsInk(image.pixel(x + dx, y + dy))) return true;
    return false;
}

bool Differs(QRgb a, QRgb b) {
    constexpr int kDifference = 30;
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > kDifference;
}

// The boxes of the clock face's numerals, in the page's design units (the stage's pixels on a
// 1024 by 768 screen).
std::vector<std::pair<QString, QRect>> NumeralBoxes(const Clip& face) {
    std::vector<std::pair<QString, QRect>> boxes;
    const auto cls = Harness::Assets().Class(face.ClassName());
    for (const ClipLayer& layer : cls->frames.front()) {
        if (layer.kind != ClipLayer::Kind::Text || !layer.textKey.startsWith("clock.n") || !layer.box) continue;
        boxes.emplace_back(layer.textKey, face.mapRectToScene(*layer.box).toAlignedRect());
    }
    return boxes;
}

TEST(ClockArt, TheHourAndMinuteHandsNeverHideANumeral) {
    Harness h(Harness::Options{{1024, 768}, QDateTime(QDate(2026, 12, 26), QTime(10, 0, 30)), {}});
    h.Start();
    h.Address().Set(QStringLiteral("clock?season=summer"));
    h.Advance(100);
    Clip* face = h.Find(QStringLiteral("clock"));
    Clip* hour = h.Find(QStringLiteral("hour_mc"));
    Clip* minute = h.Find(QStringLiteral("minute_mc"));
    Clip* second = h.Find(QStringLiteral("second_mc"));
    ASSERT_TRUE(face && hour && minute && second);
    const auto boxes = NumeralBoxes(*face);
    ASSERT_EQ(boxes.size(), 12u);
    second->SetVisible(false);
    for (int m = 0; m < 60; ++m) {
        // Set by the page itself at its next tick; half past the minute keeps the hands clear
        // of any rounding at the minute's turn.
        h.Clock().Set(QDateTime(QDate(2026, 12, 26), QTime(10, m, 30)));
        h.Advance(1000);
        hour->SetVisible(false);
        minute->SetVisible(false);
        const QImage bare = h.Shot();
        hour->SetVisible(true);
        minute->SetVisible(true);
        const QImage shown = h.Shot();
        for (const auto& [key, box] : boxes) {
            int ink = 0, covered = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    ink += IsInk(bare.pixel(x, y));
                    covered += NearInk(bare, x, y) && Differs(bare.pixel(x, y), shown.pixel(x, y));
                }
            ASSERT_GT(ink, 20) << key.toStdString() << " draws no numeral";
            EXPECT_EQ(covered, 0) << "at 10:" << m << " the hands cover " << covered << " pixels on and around "
                                  << key.toStdString();
        }
    }
}

}  // namespace
