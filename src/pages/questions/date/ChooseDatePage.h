#pragma once

#include "pages/questions/common/JudgingQuestionPage.h"

// The question page for the day of the month (route "numberpage", keys firstdigit and
// seconddigit). The child builds the day from digit tiles: a keypad of ten digits that never
// runs out, a tens slot and a units slot, tested tens first. A tile dropped from the keypad is
// replaced there by a new one 0.3 s later, and the keypad stays locked until then; a placed
// digit that is replaced leaves the page, and one dragged away from the slots fades out. A
// complete number is judged as a whole (IsValidNumber), and the tiles of a refused one fade out.
// Early in the month with auto-correction on, the day is asked as one digit (SingleDigitDay).
class ChooseDatePage : public JudgingQuestionPage {
    Q_OBJECT
public:
    static constexpr int kDigits = 10;
    static constexpr int kRefillMs = 300;
    static constexpr double kRefusedFadeSeconds = 0.5;
    static constexpr double kLetGoFadeSeconds = 0.3;
    // How far the units slot moves left when the day has one digit.
    static constexpr double kSingleDigitShift = 47;
    static constexpr int kHighestDay = 31;

    explicit ChooseDatePage(Services& services);

    void Initialize() override;
    // Whether the number may be confirmed: complete, then in auto-correction mode the device's
    // day (with the chime, or the error sound and blink), then 1 to 31.
    bool IsValidNumber(int tens, int units);
    // The refill of the keypad after a drop, which also opens it again.
    void DigitSet(int digit);

    // The digits in the slots, -1 while empty; the tens digit is 0 for a single-digit day.
    int First() const { return singledigitcase ? 0 : AnswerCode(0); }
    int Second() const { return AnswerCode(1); }

    bool singledigitcase = false;

    Sound en_zero, en_one, en_two, en_three, en_four, en_five, en_six, en_seven, en_eight, en_nine;
    Sound fr_zero, fr_one, fr_two, fr_three, fr_four, fr_five, fr_six, fr_seven, fr_eight, fr_nine;
    Sound ar_zero, ar_one, ar_two, ar_three, ar_four, ar_five, ar_six, ar_seven, ar_eight, ar_nine;
    Sound lb_zero, lb_one, lb_two, lb_three, lb_four, lb_five, lb_six, lb_seven, lb_eight, lb_nine;

protected:
    Clip* NewTile(int code) const override;
    QPointF HomePosition(int code, const QString& language) const override;
    Sound Narration(int code, const QString& audio) const override;
    void FrameTile(Clip* tile, int code, TileMoment moment) override;
    void CreateSounds() override;
    // The number is the day of the month.
    bool IsRight(int number) const override;
    bool TrayKeepsStoredTiles() const override { return true; }
    bool TrayOpensAtDrop() const override { return false; }
    void ArrivedInSlot(Clip* tile, bool fromTray) override;
    void Displace(Clip* tile, int code) override;
    void LetGoFromSlot(Clip* tile, int code) override;
    void AfterDrop(Clip* tile, int code, bool fromTray) override;
    KeyValues AnswerKeys() const override;

private:
    // Both slots empty at once; their tiles fade out and go.
    void Refuse();
    // Off the page at once; deleted once the event in hand is done with it.
    void TakeOff(Clip* tile);
};
