#pragma once

#include "CaptionedQuestionPage.h"

// The question page for the day's weather (route "meteopage", key meteo): four tiles, sunny,
// rainy, cloudy and snowy. There is no tile for code 1 (cloud): the page never writes it.
class ChooseMeteoPage : public CaptionedQuestionPage {
    Q_OBJECT
public:
    explicit ChooseMeteoPage(Services& services);
};
