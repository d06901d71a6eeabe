#pragma once

#include <string>
#include <vector>

// A program started for one run of the bench, with its CPU time and memory read from /proc.
class Process {
public:
    // Starts the program on the display, with a fresh folder for its data.
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& display);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Alive() const;
    // CPU time of all its threads so far, in nanoseconds.
    long long CpuNs() const;
    // Peak and present resident memory, in kB.
    long PeakKb() const { return StatusKb("VmHWM:"); }
    long ResidentKb() const { return StatusKb("VmRSS:"); }

private:
    long StatusKb(const char* field) const;

    int pid_ = -1;
    std::string home_;
};
