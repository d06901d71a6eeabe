/*
 * Runs the app in a harness once for each table entry, with a fixed clock and a 1024 by 600
 * screen. The case's address picks the page, 500 ms are played, and the resulting image is judged
 * by sampled pixels rather than against a stored picture.
 */
#include "Harness.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every page, as a screen shows it, is drawn art: many colours across the page area, and the
// side panels' colours at the edges, not the bare window behind them.
struct ShotCase {
    // Becomes the test name's suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* address;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

const ShotCase kPages[] = {
    {"Settings", "page01?animate=false&language=arabic"},
    {"HomeMenu", "page01b?animate=false&language=french&season=fall&autocorrect=true&audio=french"},
    {"Board",
     "page02?animate=false&language=lebanese&season=summer&autocorrect=false&audio=lebanese&firstdigit=1"
     "&seconddigit=4&month=6&year=2026&yesterday=1&today=2&tomorrow=3&activity=13&meteo=0&selectedseason=2"},
    {"TodayPage", "todaypage?animate=false&language=english&season=winter&autocorrect=true&audio=english"},
    {"ClockPage", "clock?animate=false&language=english&season=spring&autocorrect=true&audio=english"},
    {"DrawingBoard", "notepad?animate=false&language=english&season=spring&autocorrect=true&audio=english"},
    {"LetterGame", "game1page?animate=false&language=french&season=fall&autocorrect=true&audio=french"},
};

class PageShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(PageShots, APageIsDrawnFromEdgeToEdgeOnASmallScreen) {
    Harness h(Harness::Options{{1024, 600}, QDateTime(QDate(2026, 12, 26), QTime(10, 0)), {}});
    h.Start();
    h.Address().Set(QString::fromUtf8(GetParam().address));
    h.Advance(500);
    const QImage shot = h.Shot();
    // Stops here on a wrong size, since the fixed coordinates below are valid only for this one.
    ASSERT_EQ(shot.size(), QSize(1024, 600));
    QSet<QRgb> colours;
    // Samples the middle 800 columns, (1024 - 800) / 2 = 112 to 911, at every tenth pixel: 80 by
    // 60 points, so 4800 samples must give over 200 colours.
    for (int y = 0; y < shot.height(); y += 10)
        for (int x = 112; x < 912; x += 10) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 200) << "the page area looks blank";
    const QRgb window = QColor(0x2E, 0x3A, 0x59).rgb();
    // Each point lies two pixels in from the middle of one edge, as 1023 - 2 = 1021 and 599 - 2 =
    // 597.
    for (const QPoint p : {QPoint(2, 300), QPoint(1021, 300), QPoint(512, 2), QPoint(512, 597)})
        EXPECT_NE(shot.pixel(p), window) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageShots, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
