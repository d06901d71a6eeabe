/*
 * Offset 0 makes the clock's own weekday the right answer.
 */
#include "ChooseTodayPage.h"

ChooseTodayPage::ChooseTodayPage(Services& services)
    : WeekdayQuestionPage(services, QStringLiteral("ChooseTodayPage"), QStringLiteral("today"), 0) {}
