/*
 * Offset -1 wraps below zero: on Sunday 0 it expects Saturday 6.
 */
#include "ChooseYesterdayPage.h"

ChooseYesterdayPage::ChooseYesterdayPage(Services& services)
    : WeekdayQuestionPage(services, QStringLiteral("ChooseYesterdayPage"), QStringLiteral("yesterday"), -1) {}
