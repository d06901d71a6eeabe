#include "platform/Clip.h"
#include "platform/FilledRect.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PartsCase {
    const char* name;
    std::vector<QRect> changed;
    std::vector<QRect> parts;
};

class StageViewParts : public ::testing::TestWithParam<PartsCase> {};

// Changes far apart are drawn apart; changes close together are drawn as one rectangle.
TEST_P(StageViewParts, JoinsOnlyWhatLiesClose) {
    QRegion region;
    for (const QRect& r : GetParam().changed) region += r;
    QList<QRect> parts = StageView::PaintParts(region);
    std::vector<QRect> got(parts.begin(), parts.end());
    auto order = [](const QRect& a, const QRect& b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
    std::sort(got.begin(), got.end(), order);
    std::vector<QRect> want = GetParam().parts;
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(got, want);
    // Every changed pixel lies in a part.
    QRegion covered;
    for (const QRect& r : parts) covered += r;
    EXPECT_TRUE((region - covered).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Platform, StageViewParts,
    ::testing::Values(PartsCase{"OneRectangle", {QRect(10, 10, 50, 80)}, {QRect(10, 10, 50, 80)}},
                      PartsCase{"TwoLettersFarApart",
                                {QRect(0, 0, 100, 100), QRect(1000, 900, 100, 100)},
                                {QRect(0, 0, 100, 100), QRect(1000, 900, 100, 100)}},
                      // A rod and a wider card below it: the bands of one region, drawn apart.
                      PartsCase{"RodAboveCard",
                                {QRect(500, 0, 130, 380), QRect(380, 380, 380, 150)},
                                {QRect(500, 0, 130, 380), QRect(380, 380, 380, 150)}},
                      // Overlapping rectangles of different sizes: the bands are joined again.
                      PartsCase{"OverlappingBoxes",
                                {QRect(0, 0, 100, 100), QRect(10, 10, 100, 100)},
                                {QRect(0, 0, 110, 110)}},
                      PartsCase{"None", {}, {}}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

// Two far-apart things hidden on one frame: the window shows both gone, drawn part by part,
// and what lies between them is left as it was.
TEST(PlatformStageView, DrawsEveryPartOfTheChangedRegion) {
    Stage stage;
    auto* root = new Clip(QStringLiteral("Root"));
    stage.SetRoot(root);
    auto* left = new FilledRect(QSizeF(40, 40), Qt::red);
    left->SetPosition(10, 10);
    root->AddChild(left);
    auto* right = new FilledRect(QSizeF(40, 40), Qt::red);
    right->SetPosition(330, 230);
    root->AddChild(right);
    auto* middle = new FilledRect(QSizeF(40, 40), Qt::green);
    middle->SetPosition(180, 130);
    root->AddChild(middle);
    ViewScreen screen{QSizeF(400, 300)};
    StageView view(stage, screen);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto shown = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        return view.screen()->grabWindow(view.winId()).toImage();
    };
    const QColor background = view.backgroundBrush().color();
    QImage before = shown();
    ASSERT_EQ(before.pixelColor(30, 30), QColor(Qt::red));
    ASSERT_EQ(before.pixelColor(350, 250), QColor(Qt::red));

    left->SetVisible(false);
    right->SetVisible(false);
    middle->SetX(181);  // a third change, between the two
    const QImage after = shown();
    EXPECT_EQ(after.pixelColor(30, 30), background);
    EXPECT_EQ(after.pixelColor(350, 250), background);
    EXPECT_EQ(after.pixelColor(181, 150), QColor(Qt::green));
    EXPECT_EQ(after.pixelColor(180, 150), background);
    EXPECT_EQ(after.pixelColor(100, 100), background);
}

}  // namespace
