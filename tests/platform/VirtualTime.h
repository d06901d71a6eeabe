#pragma once

#include "ManualAnimationDriver.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

// A test on virtual time: the manual driver runs tweens, timers and frame callbacks only when
// the test advances it. Qt starts an animation on the next event-loop turn, so events are
// processed before every step.
class VirtualTime : public ::testing::Test {
protected:
    static constexpr int kFrameMs = 16;

    // Qt stops its animation clock two event-loop turns after the last animation ends; a clock
    // left running carries its time over from one test to the next, so both ends let it stop.
    // Subclasses delete what still animates before TearDown.
    void SetUp() override {
        LetTheClockStop();
        driver_.install();
    }
    void TearDown() override {
        LetTheClockStop();
        driver_.uninstall();
    }
    static void LetTheClockStop() {
        for (int i = 0; i < 3; ++i) ProcessEvents();
    }

    // Advances in frame-sized steps (the last one shorter when ms is not a multiple).
    void Advance(int ms) {
        ProcessEvents();
        while (ms > 0) {
            const int step = std::min(kFrameMs, ms);
            now_ += step;
            driver_.Step(step);
            ms -= step;
            ProcessEvents();
        }
    }
    // Posted events, and objects deleted later, as the app's event loop would handle them.
    static void ProcessEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Frames(int n) { Advance(n * kFrameMs); }
    // Virtual milliseconds since the test began.
    qint64 Now() const { return now_; }

    ManualAnimationDriver driver_;
    qint64 now_ = 0;
};
