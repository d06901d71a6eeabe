/*
 * Checks the fields a clock reads out for a known date and time. A table of dates fixes how
 * weekdays and months are numbered, and a second test starts just before a new year and lets
 * virtual time carry the clock across it. That test then sets the clock anew, to show that time
 * runs on from the new moment.
 */
#include "Printers.h"
#include "TestClock.h"
#include "VirtualTime.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    QDate date;
    int weekday;  // 0 Sunday to 6 Saturday
    int month;    // 0 to 11
};

// GoogleTest finds this by argument type and prints the date for a case, in place of the struct's
// raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.date.toString(Qt::ISODate).toStdString(); }

class PlatformDeviceClock : public ::testing::TestWithParam<DateCase> {};

// QDate itself counts Monday as 1 to Sunday as 7, and January as 1, so its numbers can't pass
// straight through: Sunday 2027-01-03 must read 0 and 0, not 7 and 1.
TEST_P(PlatformDeviceClock, CountsWeekdaysFromSundayAndMonthsFromZero) {
    const DateCase& c = GetParam();
    ManualAnimationDriver driver;
    const TestClock clock(driver, QDateTime(c.date, QTime(13, 45, 30)));
    EXPECT_EQ(clock.Weekday(), c.weekday);
    EXPECT_EQ(clock.Month(), c.month);
    EXPECT_EQ(clock.Day(), c.date.day());
    EXPECT_EQ(clock.FullYear(), c.date.year());
    EXPECT_EQ(clock.Hours(), 13);
    EXPECT_EQ(clock.Minutes(), 45);
    EXPECT_EQ(clock.Seconds(), 30);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformDeviceClock,
                         ::testing::Values(DateCase{QDate(2027, 1, 3), 0, 0},     // Sunday, January
                                           DateCase{QDate(2025, 6, 30), 1, 5},    // Monday, June
                                           DateCase{QDate(2017, 10, 31), 2, 9},   // Tuesday, October
                                           DateCase{QDate(2026, 3, 4), 3, 2},     // Wednesday, March
                                           DateCase{QDate(2024, 2, 29), 4, 1},    // Thursday, leap day
                                           DateCase{QDate(2031, 8, 15), 5, 7},    // Friday, August
                                           DateCase{QDate(2026, 12, 26), 6, 11},  // Saturday, December
                                           DateCase{QDate(2000, 1, 1), 6, 0}),    // Saturday, January
                         [](const auto& info) {
                             return CaseName(info.index, info.param.date.toString(Qt::ISODate).toStdString());
                         });

class PlatformDeviceClockTime : public VirtualTime {};

TEST_F(PlatformDeviceClockTime, MovesWithVirtualTimeAcrossMidnightAndNewYear) {
    TestClock clock(driver_, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 990)));
    EXPECT_EQ(clock.Weekday(), 4);
    // 23:59:59.990 plus 16 ms is 00:00:00.006, so one frame turns Thursday 31 December into Friday
    // 1 January.
    Advance(16);
    EXPECT_EQ(clock.Weekday(), 5);
    EXPECT_EQ(clock.Day(), 1);
    EXPECT_EQ(clock.Month(), 0);
    EXPECT_EQ(clock.FullYear(), 2027);
    EXPECT_EQ(clock.Seconds(), 0);

    clock.Set(QDateTime(QDate(2027, 3, 7), QTime(8, 0)));
    // 61000 ms after 08:00:00 is 08:01:01, counted from the moment just set.
    Advance(61000);
    EXPECT_EQ(clock.Weekday(), 0);
    EXPECT_EQ(clock.Month(), 2);
    EXPECT_EQ(clock.Minutes(), 1);
    EXPECT_EQ(clock.Seconds(), 1);
}

}  // namespace
