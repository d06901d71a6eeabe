#include "Harness.h"
#include "app/AppRoot.h"

#include <gtest/gtest.h>

namespace {

// The stage background fills what the page and the side panels leave bare on wide screens; where
// the panels reach the screen's edges it is hidden behind them and is not drawn at all.
struct ScreenCase {
    const char* name;
    QSize screen;
    bool backgroundShown;
};

class StageBackground : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(StageBackground, IsDrawnOnlyWhereThePanelsLeaveTheScreenBare) {
    Harness h(Harness::Options{GetParam().screen, QDateTime(QDate(2026, 12, 26), QTime(10, 0)), {}});
    h.Start();
    Clip* background = nullptr;
    for (Clip* c : h.Root().ChildClips())
        if (c->ClassName() == QLatin1String("StageBackground")) background = c;
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Visible(), GetParam().backgroundShown);
    // Either way the screen's edges show art, never the bare window.
    const QImage shot = h.Shot();
    const QRgb window = QColor(0x2E, 0x3A, 0x59).rgb();
    for (const QPoint p : {QPoint(1, shot.height() / 2), QPoint(shot.width() - 2, shot.height() / 2)})
        EXPECT_NE(shot.pixel(p), window) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Screens, StageBackground,
                         ::testing::Values(ScreenCase{"Tablet16by10", {1280, 800}, false},
                                           ScreenCase{"Small", {1024, 600}, false},
                                           ScreenCase{"FourByThree", {1024, 768}, false},
                                           ScreenCase{"UltraWide", {2560, 1080}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
