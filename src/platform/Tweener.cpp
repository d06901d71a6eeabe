#include "Tweener.h"

#include "Clip.h"

#include <QVariantAnimation>

namespace {

QByteArray PropertyName(Tweener::Property p) {
    switch (p) {
    case Tweener::Property::X: return "x";
    case Tweener::Property::Y: return "y";
    case Tweener::Property::Alpha: return "alpha";
    }
    return "x";
}

}  // namespace

namespace tweening {

// A QPropertyAnimation would stop any other one of the same property when it starts, so a
// tween sets the property itself: only KillTweensOf stops a tween. The tweener finds its tweens
// among a clip's children by this type, so no other animation of the clip counts as one.
class Tween : public QVariantAnimation {
    Q_OBJECT
public:
    Tween(Clip* clip, QByteArray property) : QVariantAnimation(clip), clip_(clip), property_(std::move(property)) {}
    const QByteArray& PropertyName() const { return property_; }

protected:
    // Called on every step (valueChanged is not emitted when a zero-length tween starts at
    // its end value); while stopped it is only the set-up recalculating, which must not move the clip.
    void updateCurrentValue(const QVariant& value) override {
        if (state() == QAbstractAnimation::Running) clip_->setProperty(property_.constData(), value);
    }

private:
    Clip* clip_;
    QByteArray property_;
};

}  // namespace tweening

namespace {

using tweening::Tween;

QList<Tween*> TweensOf(const Clip* clip) { return clip->findChildren<Tween*>(Qt::FindDirectChildrenOnly); }

// A clip fades while a running tween takes its alpha to fully shown or fully hidden; a tween to
// a value between leaves it as it is, so it looks at its end as it always did.
void MarkFading(Clip* clip) {
    bool fading = false;
    bool tweened = false;
    for (const Tween* t : TweensOf(clip)) {
        if (t->state() != QAbstractAnimation::Running || t->PropertyName() != PropertyName(Tweener::Property::Alpha))
            continue;
        tweened = true;
        const double end = t->endValue().toDouble();
        if (end <= 0 || end >= 1) fading = true;
    }
    clip->SetFading(fading);
    clip->SetAlphaTweened(tweened);
}

}  // namespace

void Tweener::To(Clip* clip, Property property, double end, double seconds, std::function<void()> onComplete) {
    if (!clip) return;
    // The animation is a child of the clip, so it ends with the clip and never outlives it.
    const QByteArray name = PropertyName(property);
    auto* anim = new Tween(clip, name);
    anim->setDuration(std::max(0, int(seconds * 1000 + 0.5)));
    anim->setStartValue(clip->property(name.constData()).toDouble());
    anim->setEndValue(end);
    anim->setEasingCurve(property == Property::Alpha ? QEasingCurve::Linear : QEasingCurve::OutQuad);
    QObject::connect(anim, &QAbstractAnimation::finished, clip, [clip, anim, done = std::move(onComplete)] {
        anim->deleteLater();
        MarkFading(clip);
        if (done) done();
    });
    anim->start();
    if (property == Property::Alpha) MarkFading(clip);
}

void Tweener::KillTweensOf(Clip* clip) {
    if (!clip) return;
    // A stopped tween no longer counts as running, and it goes on the next turn of the loop.
    for (Tween* a : TweensOf(clip)) {
        a->stop();
        a->deleteLater();
    }
    clip->SetFading(false);
    clip->SetAlphaTweened(false);
}

bool Tweener::Retarget(Clip* clip, Property property, double end) {
    if (!clip) return false;
    const QByteArray name = PropertyName(property);
    bool found = false;
    for (Tween* t : TweensOf(clip)) {
        if (t->PropertyName() != name || t->state() != QAbstractAnimation::Running) continue;
        found = true;
        // The rest of the tween starts again from here, over the time it had left.
        const int left = std::max(1, t->duration() - t->currentTime());
        t->setStartValue(clip->property(name.constData()).toDouble());
        t->setEndValue(end);
        t->setDuration(left);
        t->setCurrentTime(0);
    }
    if (found && property == Property::Alpha) MarkFading(clip);
    return found;
}

bool Tweener::IsTweening(const Clip* clip) {
    if (!clip) return false;
    for (const Tween* a : TweensOf(clip))
        if (a->state() == QAbstractAnimation::Running) return true;
    return false;
}

#include "Tweener.moc"
