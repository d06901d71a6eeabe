#pragma once

#include "pages/questions/common/JudgingQuestionPage.h"

#include <array>

// The question page for the year (route "yearpage", key year, the full year). Six year tiles
// stand on a grid of three by two, mirrored for right-to-left languages. They show the six
// years of the window around the device clock's year when the page opens: from 2012 in steps of
// six, so 2012 to 2017 while the clock is in that range and 2024 to 2029 in 2026. A stored year
// outside the window is no answer here, but Back and the clock pass it on unchanged.
class ChooseYearPage : public JudgingQuestionPage {
    Q_OBJECT
public:
    static constexpr int kTiles = 6;
    static constexpr int kWindowBase = 2012;

    explicit ChooseYearPage(Services& services);

    // The first year of the window that holds the year.
    static int WindowStart(int year);
    int FirstYear() const { return firstyear_; }

protected:
    Clip* NewTile(int code) const override;
    QPointF HomePosition(int code, const QString& language) const override;
    Sound Narration(int code, const QString& audio) const override;
    void FrameTile(Clip* tile, int code, TileMoment moment) override;
    void CreateSounds() override;
    bool IsRight(int code) const override;

private:
    int firstyear_;
    // By language, in the language table's order, then by place in the window.
    std::array<std::array<Sound, kTiles>, kLanguages.size()> narration_;
};
