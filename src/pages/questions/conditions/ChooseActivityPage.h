#pragma once

#include "CaptionedQuestionPage.h"

class Timer;

// The question page for the day's event (route "activitypage", key activity, an ActivityCode 0
// to 21). Its 22 tiles form five groups, one shown at a time; two arrows page through the groups
// in a ring, their directions swapped for right-to-left languages. A change fades the shown
// group's tiles and captions out and hides them, fades the next group's in, and locks the tray
// for the 0.5 s of the fades. A tile leaving the slot for a group that is not shown fades out on
// its way home and ends hidden. The National tile's picture follows the display language the
// page was built in.
class ChooseActivityPage : public CaptionedQuestionPage {
    Q_OBJECT
public:
    static constexpr int kGroups = 5;
    static constexpr int kNationalCode = 17;
    static constexpr double kTileScale = 0.76;
    static constexpr double kGroupFadeSeconds = 0.5;

    explicit ChooseActivityPage(Services& services);

    void Initialize() override;
    void StopMouseInput() override;
    void DigitMouseDown(Clip* tile) override;
    // One change to the next group, (pageindex + 1) mod 5, and to the previous one.
    void ArrowRightPressed();
    void ArrowLeftPressed();

    // The group of a code, or -1 for a code the page lacks.
    static int GroupOf(int code);

    // The group shown, or being faded in.
    int pageindex = 0;

protected:
    void FrameTile(Clip* tile, int code, TileMoment moment) override;
    void ChangeLanguage(const QString& language) override;
    void ReturnHome(Clip* tile, int code, std::function<void()> done = {}) override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;

private:
    void ChangeGroup(int target);
    void WireArrows(const QString& language);
    // A tray tile whose fade ended out of sight is hidden; one still held is let go instead, and
    // its release sends it on.
    void HideAtRest(Clip* tile);

    // The end of a group change: the tray opens again, unless a later change restarted it.
    Timer* unlock_ = nullptr;
};
