#pragma once

#include "platform/Random.h"

#include <deque>
#include <optional>
#include <vector>

// The random source of the tests and the scenario runner: the draws queued by a test or a script
// come first, in order; past them every draw is the fixed value when one is set, else the next
// of a seeded generator (the same sequence in every run).
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(quint32 seed = 7) : seeded_(seed) {}

    double Next() override {
        ++drawn_;
        if (!queued_.empty()) {
            const double v = queued_.front();
            queued_.pop_front();
            return v;
        }
        return fixed_ ? *fixed_ : seeded_.Next();
    }

    void Queue(const std::vector<double>& values) { queued_.insert(queued_.end(), values.begin(), values.end()); }
    void SetFixed(std::optional<double> value) { fixed_ = value; }
    void Clear() { queued_.clear(); }
    int Queued() const { return int(queued_.size()); }
    int Drawn() const { return drawn_; }
    // Whether a value can be drawn from a uniform source in [0, 1).
    static bool InRange(double v) { return v >= 0 && v < 1; }

private:
    SeededRandom seeded_;
    std::deque<double> queued_;
    std::optional<double> fixed_;
    int drawn_ = 0;
};
