#pragma once

#include "pages/questions/common/JudgingQuestionPage.h"

// What the three weekday question pages share: the seven weekday tiles on one ring, laid out
// and framed by the display language, their narration, and judging against the device clock's
// day of the week. The pages differ only in their key and in the day they ask for. The tray's
// tiles are coded by WeekdayCode, 0 Monday to 6 Sunday, and named after their day.
class WeekdayQuestionPage : public JudgingQuestionPage {
    Q_OBJECT
public:
    Sound ar_monday, ar_tuesday, ar_wednesday, ar_thursday, ar_friday, ar_saturday, ar_sunday;
    Sound en_monday, en_tuesday, en_wednesday, en_thursday, en_friday, en_saturday, en_sunday;
    Sound fr_monday, fr_tuesday, fr_wednesday, fr_thursday, fr_friday, fr_saturday, fr_sunday;
    Sound lb_monday, lb_tuesday, lb_wednesday, lb_thursday, lb_friday, lb_saturday, lb_sunday;

    // The weekday asked for, as the clock counts (0 Sunday to 6 Saturday), on the clock's day.
    int ExpectedWeekday() const;

protected:
    // dayOffset: the day asked for, counted from today (-1 yesterday, 0 today, 1 tomorrow).
    WeekdayQuestionPage(Services& services, const QString& className, const QString& key, int dayOffset);

    Clip* NewTile(int code) const override;
    QPointF HomePosition(int code, const QString& language) const override;
    Sound Narration(int code, const QString& audio) const override;
    void FrameTile(Clip* tile, int code, TileMoment moment) override;
    void CreateSounds() override;
    bool IsRight(int code) const override;

private:
    int dayOffset_;
};
