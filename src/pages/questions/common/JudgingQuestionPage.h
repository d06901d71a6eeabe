#pragma once

#include "QuestionPage.h"

// A question page that judges a dropped answer against the device clock in auto-correction
// mode: a wrong tile from the tray sounds the error, blinks the page's error mark for 1.5 s while
// the page takes no input, and goes home, leaving the slot empty; a right one sounds the chime.
// The slot tile dropped on the slot again turns Confirm off when it is not right, in either mode.
class JudgingQuestionPage : public QuestionPage {
    Q_OBJECT
public:
    static constexpr double kJudgeVolume = 0.1;
    static constexpr int kBlinkPeriodMs = 300;
    static constexpr int kBlinkCount = 5;

    void TriggerErrorAnim();

    Sound errorsound;
    Sound correctsound;

protected:
    JudgingQuestionPage(Services& services, const QString& className);

    // Whether the code is the right answer by the device clock now.
    virtual bool IsRight(int code) const = 0;

    void CreateSounds() override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;
};
