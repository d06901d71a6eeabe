#include "Harness.h"
#include "address/Address.h"
#include "app/AppRoot.h"

#include <QMap>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A child hammering the screen: random taps, drags, held presses and pauses across every page,
// with the clock jumping over midnight now and then. Nothing may crash, and the page shown is
// always the page of the address's route.
const QMap<QString, QString> kPageOfRoute = {
    {"page01", "Page01"},
    {"page01b", "Page01B"},
    {"page02", "Page02"},
    {"numberpage", "ChooseDatePage"},
    {"monthpage", "ChooseMonthPage"},
    {"yearpage", "ChooseYearPage"},
    {"yesterdaypage", "ChooseYesterdayPage"},
    {"todaypage", "ChooseTodayPage"},
    {"tomorrowpage", "ChooseTomorrowPage"},
    {"meteopage", "ChooseMeteoPage"},
    {"seasonpage", "ChooseSeasonPage"},
    {"clock", "WatchPage"},
    {"game1page", "Game1Page"},
    {"notepad", "DrawingPage"},
};

struct PlayCase {
    quint32 seed;
    QSize screen;
};
std::string NameOf(const PlayCase& c) {
    return "Seed" + std::to_string(c.seed) + "_" + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}
void PrintTo(const PlayCase& c, std::ostream* os) { *os << NameOf(c); }

class RandomPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(RandomPlay, NeverCrashesAndAlwaysShowsThePageOfTheAddress) {
    QRandomGenerator random(GetParam().seed);
    Harness h(Harness::Options{GetParam().screen, QDateTime(QDate(2026, 12, 26), QTime(23, 50)), {}});
    h.Start();
    h.Advance(4500);
    auto point = [&] { return QPointF(-40 + random.bounded(1104.0), random.bounded(768.0)); };
    QString shownRoute = "page01";
    for (int step = 0; step < 1500; ++step) {
        const double kind = random.generateDouble();
        const QPointF a = point();
        if (kind < 0.5) {
            h.Tap(a.x(), a.y());
        } else if (kind < 0.75) {
            const QPointF b = point();
            h.Drag(a.x(), a.y(), b.x(), b.y());
        } else if (kind < 0.85) {
            h.Press(a.x(), a.y());
            h.Advance(int(random.bounded(400)));
            const QPointF b = point();
            h.Move(b.x(), b.y());
            h.Release(b.x(), b.y());
        } else if (kind < 0.97) {
            h.Advance(int(random.bounded(800)));
        } else {
            h.Advance(61000);  // the day-change watch looks
        }
        const QString route = Address::Route(h.AddressText());
        if (kPageOfRoute.contains(route)) shownRoute = route;
        ASSERT_EQ(h.PageClass(), kPageOfRoute.value(shownRoute)) << "step " << step << " at " << h.AddressText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay,
                         ::testing::Values(PlayCase{11, {1024, 768}}, PlayCase{12, {1024, 600}},
                                           PlayCase{13, {1280, 800}}, PlayCase{14, {960, 768}}),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
