#include "Horloge.h"

#include "ClockMotion.h"
#include "platform/DeviceClock.h"
#include "platform/FrameTicker.h"
#include "platform/SwingLayer.h"
#include "platform/Timer.h"

Horloge::Horloge(Services& services) : Clip(services.assets, QStringLiteral("Horloge")), services_(services) {
    // A tap on a hand or the pendulum is a tap on the clock.
    SetMouseChildren(false);
    // Frame 1 waits to be shown; the call on the displayed frame after that starts the clock.
    starter_ = new FrameTicker(this, [this] {
        if (!shown_) {
            shown_ = scene() != nullptr && isVisible();
            return;
        }
        Initialize();
    });
    starter_->Start();
}

double Horloge::MinuteAngle(int minutes) { return ClockMotion::MinuteAngle(minutes) + kHandOffset; }

double Horloge::HourAngle(int hours, int minutes) { return ClockMotion::HourAngle(hours, minutes) + kHandOffset; }

void Horloge::Initialize() {
    if (starter_) {
        starter_->Stop();
        starter_->deleteLater();
        starter_ = nullptr;
    }
    SetHands();
    timer_ = new Timer(this, ClockMotion::kTickMs);
    timer_->OnTick([this] { onTick(); });
    timer_->Start();
    Clip* pendule = Child(QStringLiteral("pendule"));
    if (pendule) {
        xpendulum = pendule->X();
        // The pendulum is drawn again only where its whole pixels change.
        const QRectF rest = pendule->mapRectToParent(pendule->boundingRect());
        swingLayer_ = new SwingLayer({pendule}, rest.adjusted(-kSwing - 1, -1, kSwing + 1, 1));
    }
    counter = 0;
    swing_ = new FrameTicker(this, [this] { MovePendule(); });
    swing_->Start();
}

void Horloge::onTick() { SetHands(); }

void Horloge::SetHands() {
    date = services_.clock.Now();
    ClockMotion::SetHands(*this, date.time(), kHandOffset);
}

void Horloge::MovePendule() {
    counter = ClockMotion::NextPhase(counter);
    if (Clip* pendule = Child(QStringLiteral("pendule")))
        pendule->SetX(xpendulum + ClockMotion::SwingOffset(kSwing, counter));
    if (swingLayer_) swingLayer_->Changed();
}
