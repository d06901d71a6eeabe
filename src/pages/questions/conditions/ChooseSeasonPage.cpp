#include "ChooseSeasonPage.h"

#include "pages/board/DayRecord.h"
#include "platform/Tweener.h"

namespace {

constexpr QPointF kOffset(-8, -2);

// By SeasonCode, which runs 2 summer, 3 spring: not in the order of the year.
constexpr std::array<CaptionedTile, 4> kTiles = {{
    {0, "Fall", "fall", "falltext", {175.4, 347}, {"FR_Autumn", "EN_Autumn", "AR_Autumn", "LB_Autumn"}},
    {1, "Winter", "winter", "wintertext", {348.25, 121.05}, {"FR_Winter", "EN_Winter", "AR_Winter", "LB_Winter"}},
    {2, "Summer", "summer", "summertext", {662.4, 484.3}, {"FR_Summer", "EN_Summer", "AR_Summer", "LB_Summer"}},
    {3, "Spring", "spring", "springtext", {588.1, 240.45}, {"FR_Spring", "EN_Spring", "AR_Spring", "LB_Spring"}},
}};

}  // namespace

ChooseSeasonPage::ChooseSeasonPage(Services& services)
    : CaptionedQuestionPage(services, QStringLiteral("ChooseSeasonPage"), QStringLiteral("selectedseason"),
                            QStringLiteral("season"), kOffset, kTiles) {}

void ChooseSeasonPage::Initialize() {
    lastseason = -1;
    CaptionedQuestionPage::Initialize();
}

Clip* ChooseSeasonPage::Layer(int code) const {
    Clip* background = Child(QStringLiteral("background"));
    const QString name = DayRecord::SeasonName(code);
    return background && !name.isEmpty() ? background->Child(name) : nullptr;
}

void ChooseSeasonPage::ShowSeason(const QString& season) {
    // By opacity alone: the layers stay shown, and the one named by season is the one at 1.
    shownlayer_ = -1;
    for (int code = 0; code < int(DayRecord::kSeasonNames.size()); ++code) {
        Clip* layer = Layer(code);
        if (!layer) continue;
        const bool named = season == DayRecord::SeasonName(code);
        layer->SetAlpha(named ? 1 : 0);
        if (named) shownlayer_ = code;
    }
}

void ChooseSeasonPage::DigitMouseUp(Clip* tile) {
    // The slot's tile let go away from the slot: its season is the one that keeps showing.
    if (tile == SlotTile() && SlotNear(tile) < 0) lastseason = AnswerCode();
    CaptionedQuestionPage::DigitMouseUp(tile);
}

void ChooseSeasonPage::AfterDrop(Clip* tile, int code, bool fromTray) {
    CaptionedQuestionPage::AfterDrop(tile, code, fromTray);
    // The shown layer fades out first, so a layer that is also the dropped season's ends at 1.
    if (Clip* shown = Layer(shownlayer_)) {
        Tweener::KillTweensOf(shown);
        Tweener::To(shown, Tweener::Property::Alpha, 0, kLayerFadeSeconds);
    }
    if (Clip* dropped = Layer(code)) {
        Tweener::KillTweensOf(dropped);
        Tweener::To(dropped, Tweener::Property::Alpha, 1, kLayerFadeSeconds);
    }
    shownlayer_ = code;
}

KeyValues ChooseSeasonPage::ReplacedKeys() const {
    return {{QStringLiteral("season"), DayRecord::SeasonName(AnswerCode())}};
}
