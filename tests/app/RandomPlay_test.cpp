#include "Harness.h"
#include "Monkey.h"
#include "routes/RouteTable.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

struct PlayCase {
    quint32 seed;
    QSize screen;
};
std::string NameOf(const PlayCase& c) {
    return "Seed" + std::to_string(c.seed) + "_" + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}
void PrintTo(const PlayCase& c, std::ostream* os) { *os << NameOf(c); }

// Plays events on a harness of the case's screen from a day's last minutes on; returns what broke,
// with the step, or the empty text. Counts the steps on each route's page into visits.
std::string Play(const PlayCase& c, long events, QMap<QString, long>* visits = nullptr) {
    Harness h(Harness::Options{c.screen, QDateTime(QDate(2026, 12, 31), QTime(23, 50)), {}});
    h.Start();
    h.Advance(4500);
    Monkey monkey(h, c.seed);
    for (long step = 0; step < events; ++step) {
        monkey.Step();
        if (const QString problem = monkey.Check(); !problem.isEmpty())
            return "step " + std::to_string(step) + ": " + problem.toStdString();
    }
    if (visits)
        for (auto v = monkey.Visits().begin(); v != monkey.Visits().end(); ++v) (*visits)[v.key()] += v.value();
    return {};
}

class RandomPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(RandomPlay, NeverCrashesAndEveryStepLeavesTheAppWhole) { EXPECT_EQ(Play(GetParam(), 1500), ""); }

// Random play reaches every page of the route table, each for a fair share of the steps.
TEST(RandomPlayReach, EveryPageIsPlayed) {
    QMap<QString, long> visits;
    ASSERT_EQ(Play({21, {1024, 768}}, 2000, &visits), "");
    std::string spread;
    for (auto v = visits.begin(); v != visits.end(); ++v) spread += v.key().toStdString() + "=" + std::to_string(v.value()) + " ";
    for (const Route& r : RouteTable()) EXPECT_GE(visits.value(r.name), 20) << r.name.toStdString() << ": " << spread;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay,
                         ::testing::Values(PlayCase{11, {1024, 768}}, PlayCase{12, {1024, 600}},
                                           PlayCase{13, {1280, 800}}, PlayCase{14, {960, 768}}),
                         [](const auto& info) { return NameOf(info.param); });

// The long run (make monkey): DAYTILES_MONKEY_EVENTS events spread over the four screens, then
// the rate and what was found. Without the variable it is skipped.
TEST(LongRandomPlay, AMillionEvents) {
    const long events = qEnvironmentVariableIntValue("DAYTILES_MONKEY_EVENTS");
    if (events <= 0) GTEST_SKIP() << "set DAYTILES_MONKEY_EVENTS";
    const QSize screens[] = {{1024, 768}, {1024, 600}, {1280, 800}, {960, 768}};
    constexpr long kEventsARun = 20000;
    QElapsedTimer timer;
    timer.start();
    long played = 0;
    int found = 0;
    // DAYTILES_MONKEY_FIRST_SEED lets several runs at once play different games.
    const quint32 firstSeed = quint32(qEnvironmentVariableIntValue("DAYTILES_MONKEY_FIRST_SEED"));
    for (quint32 seed = firstSeed ? firstSeed : 1000; played < events; ++seed) {
        const long n = std::min(kEventsARun, events - played);
        const std::string problem = Play({seed, screens[seed % 4]}, n);
        played += n;
        if (!problem.empty()) {
            ++found;
            ADD_FAILURE() << NameOf({seed, screens[seed % 4]}) << " " << problem;
        }
        std::printf("monkey: %ld events, %.0f a second, %d found\n", played, played / (timer.elapsed() / 1000.0 + 1e-9),
                    found);
        std::fflush(stdout);
    }
}

}  // namespace
