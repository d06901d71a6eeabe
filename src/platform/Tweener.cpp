#include "Tweener.h"

#include "Clip.h"

#include <QPropertyAnimation>

namespace {

const char* kTweenName = "tween";

QByteArray PropertyName(Tweener::Property p) {
    switch (p) {
    case Tweener::Property::X: return "x";
    case Tweener::Property::Y: return "y";
    case Tweener::Property::Alpha: return "opacity";
    }
    return "x";
}

}  // namespace

void Tweener::To(Clip* clip, Property property, double end, double seconds, std::function<void()> onComplete) {
    if (!clip) return;
    // The animation is a child of the clip, so it ends with the clip and never outlives it.
    auto* anim = new QPropertyAnimation(clip, PropertyName(property), clip);
    anim->setObjectName(QString::fromLatin1(kTweenName));
    anim->setDuration(std::max(0, int(seconds * 1000 + 0.5)));
    anim->setEndValue(end);
    anim->setEasingCurve(property == Property::Alpha ? QEasingCurve::Linear : QEasingCurve::OutQuad);
    QObject::connect(anim, &QAbstractAnimation::finished, clip, [anim, done = std::move(onComplete)] {
        anim->deleteLater();
        if (done) done();
    });
    anim->start();
}

void Tweener::KillTweensOf(Clip* clip) {
    if (!clip) return;
    const auto anims = clip->findChildren<QPropertyAnimation*>(QString::fromLatin1(kTweenName), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* a : anims) {
        a->setObjectName(QString());  // no longer counted as running
        a->stop();
        a->deleteLater();
    }
}

bool Tweener::IsTweening(const Clip* clip) {
    if (!clip) return false;
    const auto anims = clip->findChildren<QPropertyAnimation*>(QString::fromLatin1(kTweenName), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* a : anims)
        if (a->state() == QAbstractAnimation::Running) return true;
    return false;
}
