/*
 * Shares numbered work between the calling thread and pool helpers through one atomic counter. The
 * caller takes shares too, so the work finishes even if no helper gets to start.
 */
#include "ShareOut.h"

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Shares {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable allDone;
    int done = 0;

    // Takes shares until none is left. The work outlives every share taken: the caller waits for
    // all of them.
    void Take() {
        int taken = 0;
        for (int share = next++; share < count; share = next++, ++taken) (*work)(share);
        // A helper that took nothing may run after the caller returned, when `work` may be gone;
        // it never reads it.
        if (taken == 0) return;
        std::lock_guard<std::mutex> hold(lock);
        done += taken;
        if (done == count) allDone.notify_all();
    }
};

}  // namespace

void ShareOut(QThreadPool* pool, int shares, const std::function<void(int)>& work) {
    if (shares <= 0) return;
    if (!pool || shares == 1) {
        for (int share = 0; share < shares; ++share) work(share);
        return;
    }
    // Shared with the helpers, since one still queued can outlive this call.
    const auto state = std::make_shared<Shares>();
    state->work = &work;
    state->count = shares;
    for (int helper = 1; helper < shares; ++helper) pool->start([state] { state->Take(); });
    state->Take();
    std::unique_lock<std::mutex> hold(state->lock);
    state->allDone.wait(hold, [&] { return state->done == state->count; });
}
