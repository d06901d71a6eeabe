#include "PageRetirer.h"

#include "platform/Clip.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QSet>

namespace {

void CollectRunning(const Clip* clip, QList<QAbstractAnimation*>& out) {
    for (QAbstractAnimation* a : clip->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
        if (a->state() != QAbstractAnimation::Stopped) out << a;
    for (const Clip* c : clip->ChildClips()) CollectRunning(c, out);
}

class Retirement : public QObject {
public:
    Retirement(Clip* page, QObject* owner) : QObject(owner), page_(page) {}
    ~Retirement() override { delete page_.data(); }

    void Check() {
        if (!page_) {
            deleteLater();
            return;
        }
        QList<QAbstractAnimation*> running;
        CollectRunning(page_, running);
        if (running.isEmpty()) {
            page_->deleteLater();
            page_.clear();
            deleteLater();
            return;
        }
        for (QAbstractAnimation* a : running) {
            if (watched_.contains(a)) continue;
            watched_.insert(a);
            // Queued, so the animation's own completion call runs (and may start more work) first.
            connect(
                a, &QAbstractAnimation::stateChanged, this,
                [this](QAbstractAnimation::State now) {
                    if (now == QAbstractAnimation::Stopped) Check();
                },
                Qt::QueuedConnection);
        }
    }

private:
    QPointer<Clip> page_;
    QSet<QAbstractAnimation*> watched_;
};

}  // namespace

void RetirePage(Clip* page, QObject* owner) {
    if (!page) return;
    (new Retirement(page, owner))->Check();
}
