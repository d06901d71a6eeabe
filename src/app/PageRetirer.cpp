/*
 * Keeps a removed page alive until no animation in its clip tree is running or paused, then
 * deletes it. A Retirement object, owned by the given owner, checks once at once and again
 * whenever a watched animation stops, and finally deletes itself.
 */
#include "PageRetirer.h"

#include "platform/Clip.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// Direct children only at each level, because the recursion over ChildClips reaches the rest; a
// paused animation counts as running.
void CollectRunning(const Clip* clip, QList<QAbstractAnimation*>& out) {
    for (QAbstractAnimation* a : clip->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
        if (a->state() != QAbstractAnimation::Stopped) out << a;
    for (const Clip* c : clip->ChildClips()) CollectRunning(c, out);
}

class Retirement : public QObject {
public:
    Retirement(Clip* page, QObject* owner) : QObject(owner), page_(page) {}
    // Deletes a page still waiting when the owner goes; after a normal handover page_ is already
    // null and this does nothing.
    ~Retirement() override { delete page_.data(); }

    void Check() {
        if (!page_) {
            deleteLater();
            return;
        }
        QList<QAbstractAnimation*> running;
        CollectRunning(page_, running);
        if (running.isEmpty()) {
            // Deferred, since the first Check runs inside RetirePage, possibly below the page's
            // own handler.
            page_->deleteLater();
            page_.clear();
            deleteLater();
            return;
        }
        // Watched through guards: an ended animation's address may come back as a new one's.
        std::erase_if(watched_, [](const QPointer<QAbstractAnimation>& w) { return w.isNull(); });
        for (QAbstractAnimation* a : running) {
            if (std::find(watched_.begin(), watched_.end(), a) != watched_.end()) continue;
            watched_.emplace_back(a);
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
    std::vector<QPointer<QAbstractAnimation>> watched_;
};

}  // namespace

void RetirePage(Clip* page, QObject* owner) {
    if (!page) return;
    (new Retirement(page, owner))->Check();
}
