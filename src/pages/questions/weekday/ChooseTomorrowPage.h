#pragma once

#include "WeekdayQuestionPage.h"

// The question page for the weekday of tomorrow (route "tomorrowpage", key tomorrow).
class ChooseTomorrowPage : public WeekdayQuestionPage {
    Q_OBJECT
public:
    explicit ChooseTomorrowPage(Services& services);
};
