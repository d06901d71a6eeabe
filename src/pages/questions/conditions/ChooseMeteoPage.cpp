#include "ChooseMeteoPage.h"

namespace {

constexpr QPointF kOffset(-8, -2);

// By MeteoCode. The Snow tile shows clouds and says "cloudy"; the Ice tile says "snowy".
constexpr std::array<CaptionedTile, 4> kTiles = {{
    {0, "Sun", "sun", "suntext", {159, 414.8}, {"FR_Sunny", "EN_Sunny", "AR_Sunny", "LB_Sunny"}},
    {2, "Rain", "rain", "raintext", {301.45, 204.2}, {"FR_Rainy", "EN_Rainy", "AR_Rainy", "LB_Rainy"}},
    {3, "Snow", "snow", "snowtext", {652.5, 428.05}, {"FR_Cloudy", "EN_Cloudy", "AR_Cloudy", "LB_Cloudy"}},
    {4, "Ice", "ice", "icetext", {564.1, 169.4}, {"FR_Snowy", "EN_Snowy", "AR_Snowy", "LB_Snowy"}},
}};

}  // namespace

ChooseMeteoPage::ChooseMeteoPage(Services& services)
    : CaptionedQuestionPage(services, QStringLiteral("ChooseMeteoPage"), QStringLiteral("meteo"), QStringLiteral("meteo"),
                            kOffset, kTiles) {}
