#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// What the screen showed at one moment: the average colour of each cell of a grid laid over it.
struct Snapshot {
    Clock::time_point at;
    std::vector<uint8_t> cells;  // red, green, blue per cell
};

// One presented frame, as the X server's damage reports show it.
struct Frame {
    Clock::time_point at;
    long pixels = 0;  // the area drawn
};

// A private Xvfb server of a chosen size and a connection to it: the screen's pixels read
// through MIT-SHM, taps and drags sent through XTest, frames counted through XDamage.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    Snapshot Grab();
    // Snapshots taken as fast as the server answers, for the given time.
    std::vector<Snapshot> Watch(Clock::duration span);

    void Press(double x, double y);
    void MoveTo(double x, double y);
    void Release(double x, double y);

    // Counts the frames drawn into the top-level window of this size from now on.
    bool Track();
    // Frames reported during the given time.
    std::vector<Frame> Frames(Clock::duration span);
    // Waits for the next frame, at most `limit`; whether one came.
    bool NextFrame(Clock::duration limit);
    // Presses, moves the pointer along `path` (a place for each fraction of `span`, 0 to 1) at
    // the rate of a touch screen's reports and releases; the frames reported meanwhile.
    std::vector<Frame> FramesDuringDrag(const std::function<std::pair<double, double>(double)>& path,
                                        Clock::duration span);

    static constexpr int kColumns = 64;
    static constexpr int kRows = 40;

private:
    void Pump(Clock::time_point until, std::vector<Frame>* frames, bool untilFirst = false);

    int width_, height_;
    std::string name_;
    int server_ = -1;
    struct Impl;
    Impl* x_ = nullptr;
};
