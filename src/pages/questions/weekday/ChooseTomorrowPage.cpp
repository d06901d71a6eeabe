/*
 * Offset 1 wraps at the week's end: Saturday 6 gives Sunday 0.
 */
#include "ChooseTomorrowPage.h"

ChooseTomorrowPage::ChooseTomorrowPage(Services& services)
    : WeekdayQuestionPage(services, QStringLiteral("ChooseTomorrowPage"), QStringLiteral("tomorrow"), 1) {}
