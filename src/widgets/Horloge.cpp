#include "Horloge.h"

#include "platform/DeviceClock.h"
#include "platform/FrameTicker.h"
#include "platform/Timer.h"

#include <cmath>

namespace {

constexpr int kTickMs = 1000;
constexpr double kPhaseStep = 0.1;
constexpr double kPhaseWrap = 360;

}  // namespace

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

double Horloge::MinuteAngle(int minutes) { return 6.0 * minutes + kHandOffset; }

double Horloge::HourAngle(int hours, int minutes) {
    return hours / 24.0 * 720 + minutes / 60.0 * 360 / 12 + kHandOffset;
}

void Horloge::Initialize() {
    if (starter_) {
        starter_->Stop();
        starter_->deleteLater();
        starter_ = nullptr;
    }
    SetHands();
    timer_ = new Timer(this, kTickMs);
    timer_->OnTick([this] { onTick(); });
    timer_->Start();
    if (Clip* pendule = Child(QStringLiteral("pendule"))) xpendulum = pendule->X();
    counter = 0;
    swing_ = new FrameTicker(this, [this] { MovePendule(); });
    swing_->Start();
}

void Horloge::onTick() { SetHands(); }

void Horloge::SetHands() {
    date = services_.clock.Now();
    const int h = date.time().hour();
    const int m = date.time().minute();
    if (Clip* minute = Child(QStringLiteral("minute_mc"))) minute->setRotation(MinuteAngle(m));
    if (Clip* hour = Child(QStringLiteral("hour_mc"))) hour->setRotation(HourAngle(h, m));
}

void Horloge::MovePendule() {
    counter = std::fmod(counter + kPhaseStep, kPhaseWrap);
    if (Clip* pendule = Child(QStringLiteral("pendule"))) pendule->SetX(xpendulum + kSwing * std::sin(counter));
}
