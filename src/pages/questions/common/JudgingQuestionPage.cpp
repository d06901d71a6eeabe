#include "JudgingQuestionPage.h"

#include "platform/Timer.h"

JudgingQuestionPage::JudgingQuestionPage(Services& services, const QString& className)
    : QuestionPage(services, className) {
    if (Clip* error = Child(QStringLiteral("error"))) error->SetVisible(false);
}

void JudgingQuestionPage::CreateSounds() {
    errorsound = Sound(services_.sound, QStringLiteral("ErrorSound"));
    correctsound = Sound(services_.sound, QStringLiteral("CorrectSound"));
}

void JudgingQuestionPage::AfterDrop(Clip* tile, int code, bool fromTray) {
    if (!fromTray) {
        if (!IsRight(code)) SetConfirm(false);
        return;
    }
    // Read at the drop: a page left open across midnight judges by the new day.
    if (Parameter(QStringLiteral("autocorrect")) != QLatin1String("true")) return;
    if (IsRight(code)) {
        correctsound.Play(kJudgeVolume);
        return;
    }
    errorsound.Play(kJudgeVolume);
    TriggerErrorAnim();
    const int slot = SlotOf(tile);
    HoldInTray(code, tile);
    if (slot >= 0) EmptySlot(size_t(slot));
    // From where it was released: its glide into the slot has only just begun.
    ReturnHome(tile, code);
}

void JudgingQuestionPage::TriggerErrorAnim() {
    SetMouseEnabled(false);
    Clip* error = Child(QStringLiteral("error"));
    if (error) {
        AddChild(error);
        error->SetVisible(true);
    }
    // Toggles at every tick: hidden at 0.3 s, shown at 0.6 s, ... hidden at 1.5 s.
    auto* blink = new Timer(this, kBlinkPeriodMs, kBlinkCount);
    blink->OnTick([error] {
        if (error) error->SetVisible(!error->Visible());
    });
    blink->OnComplete([this, error, blink] {
        if (error) error->SetVisible(false);
        SetMouseEnabled(true);
        blink->deleteLater();
    });
    blink->Start();
}
