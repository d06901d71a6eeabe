#pragma once

#include "CaptionedQuestionPage.h"

// The question page for the season (route "seasonpage", key selectedseason, a SeasonCode 0 fall,
// 1 winter, 2 summer, 3 spring). Every drop into the slot previews its season: the background's
// shown layer fades out and the dropped season's layer fades in. The layers show by opacity
// alone. Confirm also replaces season by the name of the season in the slot, so the board, the
// question pages and the clock page show it; Back and the clock keep both keys as they came.
class ChooseSeasonPage : public CaptionedQuestionPage {
    Q_OBJECT
public:
    static constexpr double kLayerFadeSeconds = 0.5;

    explicit ChooseSeasonPage(Services& services);

    void Initialize() override;
    void DigitMouseUp(Clip* tile) override;

    // The season most recently dragged out of the slot; -1 until one is.
    int lastseason = -1;

protected:
    void ShowSeason(const QString& season) override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;
    KeyValues ReplacedKeys() const override;

private:
    Clip* Layer(int code) const;
    // The season code of the layer that shows, or -1 for none.
    int shownlayer_ = -1;
};
