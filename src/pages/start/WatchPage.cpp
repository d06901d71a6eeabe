#include "WatchPage.h"

#include "pages/board/DayRecord.h"
#include "platform/AddressStore.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"
#include "platform/FrameTicker.h"
#include "platform/PictureCache.h"
#include "platform/SoundPlayer.h"
#include "platform/SwingLayer.h"
#include "platform/Timer.h"
#include "widgets/ClockMotion.h"

#include <QPainter>
#include <limits>

namespace {

constexpr double kTickVolume = 0.1;
constexpr int kTickLoops = std::numeric_limits<int>::max();

// The time field: the art's box and type, with the text set by the page. It swings with the
// pendulum on every frame, so it keeps its drawing at screen pixels and only blits it: Qt's own
// cache of an item draws it again whenever a move between pixels changes its size in pixels.
class TimeField : public Clip {
public:
    TimeField(const AssetLibrary& library, const QString& className) : Clip(library, className), library_(library) {
        setCacheMode(QGraphicsItem::NoCache);
    }

    QString Text() const { return text_; }
    void SetText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        drawn_ = {};
        update();
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QTransform& t = painter->worldTransform();
        if (t.type() > QTransform::TxScale) {
            Draw(*painter);
            return;
        }
        // The drawing keeps the part of a pixel it was made at and is blitted at the whole pixel
        // nearest to where the field stands now.
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QTransform scale(t.m11() * ratio, 0, 0, t.m22() * ratio, 0, 0);
        if (drawn_.pixmap.isNull() || scale != drawnScale_) {
            drawn_ = PictureCache::Drawing::Make(*painter, boundingRect(), [this](QPainter& p) { Draw(p); });
            drawnScale_ = scale;
        }
        drawn_.Blit(*painter, boundingRect());
    }

private:
    void Draw(QPainter& painter) const {
        const ClipClass* cls = Definition();
        if (!cls || cls->frames.empty()) return;
        for (ClipLayer layer : cls->frames.front()) {
            // The text layer's key gives way to the time, drawn as it stands.
            if (layer.kind == ClipLayer::Kind::Text) layer.textKey = text_;
            library_.PaintLayer(painter, layer, cls->bounds);
        }
    }

    const AssetLibrary& library_;
    QString text_;
    PictureCache::Drawing drawn_;
    QTransform drawnScale_;
};

TimeField* Field(const Clip* page) { return dynamic_cast<TimeField*>(page->Child(QStringLiteral("time"))); }

}  // namespace

WatchPage::WatchPage(Services& services) : Page(services, QStringLiteral("WatchPage")) {
    const Clip* art = Child(QStringLiteral("time"));
    Install(QStringLiteral("time"),
            new TimeField(services.assets, art ? art->ClassName() : QStringLiteral("WatchTime")));
}

QString WatchPage::TimeText(int hours, int minutes) {
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString WatchPage::ShownTime() const {
    const TimeField* field = Field(this);
    return field ? field->Text() : QString();
}

void WatchPage::Initialize() {
    const QString season = services_.address.Parameter(QStringLiteral("season"));
    if (Clip* title = Child(QStringLiteral("title"))) title->SetVisible(false);

    clocksound = Sound(services_.sound, QStringLiteral("ClockSound"));
    soundchannel = clocksound.Play(kTickVolume, kTickLoops);

    if (Clip* background = Child(QStringLiteral("background"))) {
        for (const char* layer : DayRecord::kSeasonNames)
            if (Clip* c = background->Child(QString::fromLatin1(layer))) c->SetVisible(season == QLatin1String(layer));
    }

    if (Clip* back = Child(QStringLiteral("back")))
        back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });

    SetHandsAndText();
    timer_ = new Timer(this, ClockMotion::kTickMs);
    timer_->OnTick([this] { onTick(); });
    timer_->Start();

    Clip* pendule = Child(QStringLiteral("pendule"));
    Clip* time = Child(QStringLiteral("time"));
    if (pendule) xpendulum = pendule->X();
    if (time) xtime = time->X();
    counter = 0;
    if (pendule && time) {
        // The pendulum and the time are drawn by one layer, again only where their pixels change.
        QRectF travel;
        for (const Clip* part : {pendule, time}) travel |= part->mapRectToParent(part->boundingRect());
        swingLayer_ = new SwingLayer({pendule, time}, travel.adjusted(-kSwing - 1, -1, kSwing + 1, 1));
    }
    swing_ = new FrameTicker(this, [this] { MovePendule(); });
    swing_->Start();
}

void WatchPage::onTick() { SetHandsAndText(); }

void WatchPage::SetHandsAndText() {
    date = services_.clock.Now();
    ClockMotion::SetHands(*this, date.time());
    if (TimeField* field = Field(this)) field->SetText(TimeText(date.time().hour(), date.time().minute()));
    if (swingLayer_) swingLayer_->Changed();
}

void WatchPage::MovePendule() {
    counter = ClockMotion::NextPhase(counter);
    const double swing = ClockMotion::SwingOffset(kSwing, counter);
    if (Clip* pendule = Child(QStringLiteral("pendule"))) pendule->SetX(xpendulum + swing);
    if (Clip* time = Child(QStringLiteral("time"))) time->SetX(xtime + swing);
    if (swingLayer_) swingLayer_->Changed();
}

void WatchPage::GoBack() {
    // No sound device means no channel; the way back is open all the same.
    if (soundchannel) soundchannel->Stop();
    services_.address.Set(QStringLiteral("page02?") + services_.address.QueryString());
}
