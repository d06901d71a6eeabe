#include "Printers.h"
#include "pages/tools/OrientationFit.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using Align = OrientationFit::Align;

struct FitCase {
    const char* name;
    QSizeF picture;
    QSizeF area;
    Align align;
    double scale;
    QRectF place;
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, ScalesByOneFactorAndPlacesByTheAlignment) {
    const FitCase& c = GetParam();
    EXPECT_DOUBLE_EQ(OrientationFit::Scale(c.picture, c.area), c.scale);
    EXPECT_EQ(OrientationFit::Place(c.picture, c.area, c.align), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Fitting,
    ::testing::Values(
        // A wide picture goes by the width, enlarged; the area's lowest 100 rows stay as they were.
        FitCase{"WideEnlarged", {100, 50}, {400, 300}, Align::TopCentred, 4, {0, 0, 400, 200}},
        FitCase{"Tall", {300, 600}, {400, 300}, Align::TopCentred, 0.5, {125, 0, 150, 300}},
        // Wider than tall but taller in proportion than the area: the lowest 60 rows fall outside.
        FitCase{"WideLosesItsFoot", {1000, 900}, {400, 300}, Align::TopCentred, 0.4, {0, 0, 400, 360}},
        FitCase{"WideCentredLosesBothEnds", {1000, 900}, {400, 300}, Align::Centred, 0.4, {0, -30, 400, 360}},
        // A square picture goes by the height.
        FitCase{"Square", {500, 500}, {400, 300}, Align::TopCentred, 0.6, {50, 0, 300, 300}},
        FitCase{"SquareCentred", {500, 500}, {400, 300}, Align::Centred, 0.6, {50, 0, 300, 300}},
        FitCase{"TallWiderThanTheArea", {200, 210}, {100, 300}, Align::TopCentred, 300.0 / 210,
                {50 - 200 * (300.0 / 210) / 2, 0, 200 * (300.0 / 210), 300}},
        FitCase{"ExactlyTheArea", {400, 300}, {400, 300}, Align::TopCentred, 1, {0, 0, 400, 300}},
        FitCase{"ExactlyATallArea", {300, 400}, {300, 400}, Align::Centred, 1, {0, 0, 300, 400}},
        // Nothing to scale: no factor, no place, no division by zero.
        FitCase{"NoPicture", {0, 0}, {400, 300}, Align::TopCentred, 0, {}},
        FitCase{"NoHeight", {100, 0}, {400, 300}, Align::TopCentred, 0, {}},
        FitCase{"NoWidth", {0, 100}, {400, 300}, Align::Centred, 0, {}},
        FitCase{"NoArea", {100, 50}, {0, 0}, Align::TopCentred, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrientationFit, DrawsCutToTheAreaAndLeavesTheRestAsItWas) {
    // A 100 x 50 picture, red above and blue below, into 400 x 300 of a green canvas at (10, 20).
    QImage picture(100, 50, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 25; y < 50; ++y)
        for (int x = 0; x < 100; ++x) picture.setPixelColor(x, y, Qt::blue);
    QImage canvas(420, 340, QImage::Format_ARGB32);
    canvas.fill(Qt::green);
    QPainter p(&canvas);
    OrientationFit::Draw(p, picture, QRectF(10, 20, 400, 300), Align::TopCentred);
    OrientationFit::Draw(p, QImage(), QRectF(10, 20, 400, 300), Align::TopCentred);
    p.end();
    EXPECT_EQ(canvas.pixelColor(200, 60), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(200, 180), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(200, 260), QColor(Qt::green)) << "below the picture";
    EXPECT_EQ(canvas.pixelColor(5, 60), QColor(Qt::green)) << "left of the area";

    // A picture larger than the area stops at the area's edge.
    QImage tall(100, 400, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    QImage small(60, 60, QImage::Format_ARGB32);
    small.fill(Qt::green);
    QPainter q(&small);
    OrientationFit::Draw(q, tall, QRectF(10, 10, 40, 40), Align::Centred);
    q.end();
    EXPECT_EQ(small.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(30, 5), QColor(Qt::green));
    EXPECT_EQ(small.pixelColor(30, 55), QColor(Qt::green));
}

TEST(OrientationFit, TheDecoderIsAskedForTheDrawnSize) {
    const auto drawn = OrientationFit::DrawnIn(QSizeF(400, 300));
    EXPECT_EQ(drawn(QSize(1000, 900)), QSize(400, 360));
    EXPECT_EQ(drawn(QSize(300, 600)), QSize(150, 300));
    EXPECT_EQ(drawn(QSize(0, 0)), QSize(0, 0));
}

}  // namespace
