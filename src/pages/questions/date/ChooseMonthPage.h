#pragma once

#include "pages/questions/common/JudgingQuestionPage.h"

// The question page for the month (route "monthpage", key month, a MonthCode 0 January to 11
// December). The twelve month tiles are shown three at a time, one group per season, and two
// arrows page through the groups, fading the season background's layer with them. A tile sent
// home that is not of the shown group fades out on its way and ends hidden. Confirm also
// replaces season by the season of the month in the slot.
class ChooseMonthPage : public JudgingQuestionPage {
    Q_OBJECT
public:
    // The groups as seasonindex counts them.
    enum SeasonIndex { kFall = 0, kSpring = 1, kSummer = 2, kWinter = 3 };
    static constexpr double kFadeSeconds = 0.5;

    explicit ChooseMonthPage(Services& services);

    void Initialize() override;
    // The group changes: forward through the seasons from fall (fall, winter, spring, summer)
    // and back; both wrap around.
    void ArrowRightPressed();
    void ArrowLeftPressed();

    // The group now shown.
    int seasonindex = kFall;

    Sound en_january, en_february, en_march, en_april, en_may, en_june, en_july, en_august, en_september,
        en_october, en_november, en_december;
    Sound fr_january, fr_february, fr_march, fr_april, fr_may, fr_june, fr_july, fr_august, fr_september,
        fr_october, fr_november, fr_december;
    Sound ar_janvier, ar_february, ar_mars, ar_april, ar_may, ar_june, ar_july, ar_august, ar_september,
        ar_october, ar_november, ar_december;
    Sound lb_january, lb_february, lb_march, lb_april, lb_may, lb_june, lb_july, lb_august, lb_september,
        lb_october, lb_november, lb_december;

protected:
    Clip* NewTile(int code) const override;
    QPointF HomePosition(int code, const QString& language) const override;
    Sound Narration(int code, const QString& audio) const override;
    void FrameTile(Clip* tile, int code, TileMoment moment) override;
    void CreateSounds() override;
    bool IsRight(int code) const override;
    bool HomesFollowLanguage() const override { return false; }
    void ShowSeason(const QString& season) override;
    void ChangeLanguage(const QString& language) override;
    void ReturnHome(Clip* tile, int code, std::function<void()> done = {}) override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;
    KeyValues ReplacedKeys() const override;

private:
    void WireArrows(const QString& language);
    void ChangeGroup(int incoming);
    // Hides a tile whose fade has ended at 0; a drag of it ends there.
    void HideFaded(Clip* tile, int code);
    bool InShownGroup(int code) const;
    Clip* Layer(int group) const;
};
