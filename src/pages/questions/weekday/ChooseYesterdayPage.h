#pragma once

#include "WeekdayQuestionPage.h"

// The question page for the weekday of yesterday (route "yesterdaypage", key yesterday).
class ChooseYesterdayPage : public WeekdayQuestionPage {
    Q_OBJECT
public:
    explicit ChooseYesterdayPage(Services& services);
};
