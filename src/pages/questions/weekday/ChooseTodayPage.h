#pragma once

#include "WeekdayQuestionPage.h"

// The question page for the weekday of today (route "todaypage", key today).
class ChooseTodayPage : public WeekdayQuestionPage {
    Q_OBJECT
public:
    explicit ChooseTodayPage(Services& services);
};
