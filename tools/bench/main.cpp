// daytiles-bench: runs the real app in real windows under Xvfb and prints one table of what a
// person would notice (start-up, page changes, animation cost and frame rate, CPU while a page
// is left alone, memory), each figure the median of several runs with its min and max, beside
// the same figures for an empty Qt Widgets window (bench-empty-window), the machine's baseline.
// "Drawn" means pixels on the screen: the screen is read through MIT-SHM, taps go through XTest.
#include "XServer.h"
#include "Process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kDesignWidth = 1024;
constexpr double kDesignHeight = 768;

// One tap of a tour: on page `from`, a tap at (x, y) in design units leads to page `to`.
struct Step {
    const char* from;
    const char* to;
    double x, y;
};

// A tour of every route of the route table through the taps a child makes, ending where it
// starts; a name after a colon is a panel of that page. A new page: add the taps that lead to it
// and back. The board's day slot is tapped where it lies both with one digit and with two.
const std::vector<Step> kTour = {
    {"page01", "page01b", 780, 679},     // Confirm
    {"page01b", "page02", 155, 327},     // the calendar
    {"page02", "numberpage", 300, 202},  // the day slot
    {"numberpage", "page02", 84, 48},    // Back
    {"page02", "monthpage", 490, 203},
    {"monthpage", "page02", 84, 48},
    {"page02", "yearpage", 692, 205},
    {"yearpage", "page02", 84, 48},
    {"page02", "yesterdaypage", 297, 386},
    {"yesterdaypage", "page02", 84, 48},
    {"page02", "todaypage", 517, 386},
    {"todaypage", "page02", 84, 48},
    {"page02", "tomorrowpage", 737, 386},
    {"tomorrowpage", "page02", 84, 48},
    {"page02", "activitypage", 309, 577},  // the event slot
    {"activitypage", "page02", 84, 48},
    {"page02", "meteopage", 520, 577},
    {"meteopage", "page02", 84, 48},
    {"page02", "seasonpage", 730, 577},
    {"seasonpage", "page02", 84, 48},
    {"page02", "clock", 122, 569},  // the small clock
    {"clock", "page02", 84, 48},
    {"page02", "page01b", 84, 48},
    {"page01b", "notepad", 631, 327},  // the drawing board
    {"notepad", "page01b", 88, 64},
    {"page01b", "planer", 393, 327},             // the planner
    {"planer", "planer: day editor", 194, 185},  // the 1st of the month
    {"planer: day editor", "planer", 758, 474},  // Cancel
    {"planer", "page01b", 88, 708},
    {"page01b", "game1page", 869, 327},  // the letter game
    {"game1page", "page01b", 84, 48},
    {"page01b", "page01", 512, 603},  // the house
};

// Pages that animate while left alone, measured per frame.
const std::map<std::string, std::string> kAnimatedPages = {
    {"page02", "pendulum, day board"},
    {"yesterdaypage", "pendulum, question page"},
    {"clock", "clock page"},
};

// Gestures tried once on a page during the first tour. A gesture is a tap (one point) or a drag
// along its points: a quick one measured while the animation it starts runs for `animationMs`,
// or a stroke that lasts `strokeMs` and is measured while it is drawn. `undo` (when given) is a
// tap that puts the page back as it was.
struct Point {
    double x, y;
};
struct Gesture {
    const char* page;
    const char* name;
    std::vector<Point> path;
    int strokeMs;
    int animationMs;
    std::optional<Point> undo;
};
// A zigzag across the drawing board's pad.
const std::vector<Point> kStroke = {{220, 325}, {300, 200}, {400, 450}, {500, 200}, {600, 450}, {700, 200}, {800, 325}};
const std::vector<Gesture> kGestures = {
    {"yesterdaypage", "glide (a tile back home)", {{271, 414}, {271, 640}}, 0, 300, std::nullopt},
    {"page02", "fade (the language panel)", {{864, 44}}, 0, 300, Point{632, 562}},
    // The day editor opens over a veil fading to half in 0.5 s; then Cancel.
    {"planer", "veil fade (the planner's day editor)", {{194, 185}}, 0, 450, Point{758, 474}},
    {"notepad", "drawing stroke (drawing board)", kStroke, 1200, 0, Point{88, 444}},  // then Undo
    // The first letters fall two seconds after the game opens; the cart glides after the drag.
    {"game1page", "letters falling, the cart gliding (letter game)", {{550, 552}, {350, 552}}, 0, 3000, std::nullopt},
};

// The settings page opens with a glide and fades this long after it is shown.
constexpr int kOpeningDelayMs = 3000;
constexpr int kOpeningMs = 1000;

struct Settings {
    bool isShort = false;
    int runs = 5;
    std::vector<std::pair<int, int>> sizes = {{1280, 800}, {2560, 1600}};
    std::string app, empty;
    int settleMs = 900;  // watched after a tap
    int idleMs = 1000;   // a page left alone
    int tours = 20;
};

// Figures by row, in the order first given; each row may name the baseline row beside it.
struct Figures {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> values;
    std::map<std::string, std::string> baseline;
    void Add(const std::string& row, double v, const std::string& base = std::string()) {
        if (!values.count(row)) order.push_back(row);
        values[row].push_back(v);
        if (!base.empty()) baseline[row] = base;
    }
    void Merge(const Figures& other) {
        for (const std::string& row : other.order) {
            const auto base = other.baseline.find(row);
            for (double v : other.values.at(row)) Add(row, v, base == other.baseline.end() ? std::string() : base->second);
        }
    }
};

double Ms(Clock::duration d) { return Millis(d).count(); }

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

constexpr int kCells = XServer::kColumns * XServer::kRows;

// Whether a cell shows another colour in b than in a.
bool CellDiffers(const Snapshot& a, const Snapshot& b, int cell) {
    constexpr int kChannelSlack = 6;
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a.cells[size_t(cell * 3 + k)]) - int(b.cells[size_t(cell * 3 + k)])) > kChannelSlack)
            return true;
    return false;
}

// The moment the screen first showed what it settles on (the last snapshot). Cells that still
// change in the last part of the watch (pendulums, hands) are left out, and a few others may
// differ (a clock hand's tick). Empty when the screen shows what it showed `before`.
std::optional<double> DrawnAfter(const Snapshot& before, const std::vector<Snapshot>& shots, Clock::time_point from,
                                 int tailMs) {
    if (shots.empty()) return std::nullopt;
    constexpr int kTolerance = kCells / 50;
    const Snapshot& last = shots.back();
    auto differs = [&](const Snapshot& a, int cell) { return CellDiffers(a, last, cell); };
    std::vector<bool> moving(kCells, false);
    for (const Snapshot& s : shots) {
        if (last.at - s.at > std::chrono::milliseconds(tailMs)) continue;
        for (int c = 0; c < kCells; ++c)
            if (differs(s, c)) moving[size_t(c)] = true;
    }
    std::vector<bool> masked = moving;
    for (int c = 0; c < kCells; ++c) {
        if (!moving[size_t(c)]) continue;
        const int col = c % XServer::kColumns, row = c / XServer::kColumns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r2 = row + dr, c2 = col + dc;
                if (r2 >= 0 && r2 < XServer::kRows && c2 >= 0 && c2 < XServer::kColumns)
                    masked[size_t(r2 * XServer::kColumns + c2)] = true;
            }
    }
    auto distance = [&](const Snapshot& s) {
        int n = 0;
        for (int c = 0; c < kCells; ++c)
            if (!masked[size_t(c)] && differs(s, c)) ++n;
        return n;
    };
    if (distance(before) <= kTolerance) return std::nullopt;
    for (const Snapshot& s : shots)
        if (distance(s) <= kTolerance) return Ms(s.at - from);
    return Ms(last.at - from);
}

// Figures of a stretch of animation: CPU per frame, frames per second, pixels per frame.
struct Motion {
    double cpuPercent = 0, msPerFrame = 0, fps = 0, pixelsPerFrame = 0;
};

// CPU and frames while `watch` collects the frames.
Motion Measure(const Process& process, const std::function<std::vector<Frame>()>& watch) {
    const long long cpu0 = process.CpuNs();
    const auto t0 = Clock::now();
    const std::vector<Frame> frames = watch();
    const double cpuMs = double(process.CpuNs() - cpu0) / 1e6;
    const double span = Ms(Clock::now() - t0);
    Motion m;
    m.cpuPercent = 100 * cpuMs / span;
    m.fps = 1000.0 * double(frames.size()) / span;
    if (!frames.empty()) {
        m.msPerFrame = cpuMs / double(frames.size());
        long pixels = 0;
        for (const Frame& f : frames) pixels += f.pixels;
        m.pixelsPerFrame = double(pixels) / double(frames.size());
    }
    return m;
}

Motion Measure(XServer& display, const Process& process, int ms) {
    return Measure(process, [&] { return display.Frames(std::chrono::milliseconds(ms)); });
}

// The place a fraction of the way along a path, by length.
Point Along(const std::vector<Point>& path, double fraction) {
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    double left = fraction * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const double d = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        if (left <= d && d > 0) {
            const double t = left / d;
            return {path[i - 1].x + (path[i].x - path[i - 1].x) * t, path[i - 1].y + (path[i].y - path[i - 1].y) * t};
        }
        left -= d;
    }
    return path.back();
}

class Run {
public:
    Run(XServer& display, const Settings& settings, Figures& figures)
        : display_(display), settings_(settings), figures_(figures),
          factor_(display.Height() / kDesignHeight),
          offset_((display.Width() - kDesignWidth * factor_) / 2) {}

    Point Screen(Point design) const { return {offset_ + design.x * factor_, design.y * factor_}; }

    // A tap; returns what the screen showed just before the finger left it.
    Snapshot Tap(Point design, int holdMs = 30) {
        const Point p = Screen(design);
        display_.Press(p.x, p.y);
        Sleep(holdMs);
        Snapshot before = display_.Grab();
        display_.Release(p.x, p.y);
        return before;
    }

    void Drag(Point from, Point to) {
        const Point a = Screen(from), b = Screen(to);
        display_.Press(a.x, a.y);
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i) {
            Sleep(16);
            display_.MoveTo(a.x + (b.x - a.x) * i / kSteps, a.y + (b.y - a.y) * i / kSteps);
        }
        Sleep(16);
        display_.Release(b.x, b.y);
    }

    // A tap of a quick tour: the next one may follow once the screen has changed as a new page
    // or panel changes it (a pendulum changes a few cells), or after a second at most.
    void QuickTap(Point design) {
        constexpr int kChanged = kCells / 20;
        const Snapshot before = Tap(design, 10);
        const auto end = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < end) {
            const Snapshot now = display_.Grab();
            int changed = 0;
            for (int c = 0; c < kCells; ++c) changed += CellDiffers(before, now, c);
            if (changed > kChanged) return;
            Sleep(2);
        }
    }

    std::vector<std::string> Geometry() const {
        return {"-geometry", std::to_string(display_.Width()) + "x" + std::to_string(display_.Height()) + "+0+0"};
    }

    // Process start to the first page fully drawn, watched for `span`.
    std::optional<double> StartUp(Process*& process, const std::string& program, std::vector<std::string> args,
                                  int spanMs) {
        const auto t0 = Clock::now();
        process = new Process(program, args, display_.Name());
        const auto shots = display_.Watch(std::chrono::milliseconds(spanMs));
        if (!process->Alive()) throw std::runtime_error(program + " exited during start-up");
        return DrawnAfter(shots.front(), shots, t0, spanMs / 4);
    }

    void Add(const std::string& row, double v, const std::string& base = std::string()) { figures_.Add(row, v, base); }

    // Measures a tap and what it draws; throws when the screen did not change. The watch ends
    // once the screen has shown what it settles on for half the settle time (cells that move
    // in that half left out, as DrawnAfter does), and after the whole settle time at most:
    // a page drawn early is not watched longer than it needs.
    double TapAndWatch(Point design, const std::string& what) {
        constexpr auto kSlice = std::chrono::milliseconds(40);
        const Snapshot before = Tap(design);
        const auto t0 = Clock::now();
        const int quietMs = settings_.settleMs / 2;
        std::vector<Snapshot> shots;
        std::optional<double> drawn;
        for (;;) {
            const std::vector<Snapshot> more = display_.Watch(kSlice);
            shots.insert(shots.end(), more.begin(), more.end());
            const double watched = Ms(Clock::now() - t0);
            if (watched < quietMs) continue;
            drawn = DrawnAfter(before, shots, t0, quietMs);
            if (watched >= settings_.settleMs || (drawn && Ms(shots.back().at - t0) - *drawn >= quietMs)) break;
        }
        if (!drawn) throw std::runtime_error("the tap " + what + " changed nothing on the screen");
        settled_ = shots.back();
        return *drawn;
    }

    void App() {
        Process* started = nullptr;
        const auto startup = StartUp(started, settings_.app, Geometry(), kOpeningDelayMs - 400);
        std::unique_ptr<Process> process(started);
        if (!startup) throw std::runtime_error("the app drew nothing");
        Add("start-up to the first page drawn (ms)", *startup, "start-up (ms)");
        if (!display_.Track()) throw std::runtime_error("no app window of the screen's size");

        // The settings page's opening: the header glides up, the controls fade in, the leaves move.
        if (display_.NextFrame(std::chrono::milliseconds(kOpeningDelayMs))) {
            const Motion m = Measure(display_, *process, kOpeningMs - 100);
            AddMotion("opening glide and fades, settings page", m);
        }
        Sleep(300);

        std::map<std::string, bool> seen;
        for (const Step& s : kTour) {
            const std::string route = std::string(s.from) + " -> " + s.to;
            Add("tap -> drawn, first visit: " + route + " (ms)", TapAndWatch({s.x, s.y}, route),
                "tap -> drawn, first (ms)");
            if (seen[s.to]) continue;
            seen[s.to] = true;
            const Motion idle = Measure(display_, *process, settings_.idleMs);
            Add(std::string("left alone: ") + s.to + " (% of a core)", idle.cpuPercent, "left alone (% of a core)");
            if (const auto it = kAnimatedPages.find(s.to); it != kAnimatedPages.end()) AddMotion(it->second, idle);
            for (const Gesture& g : kGestures) {
                if (g.page != std::string(s.to)) continue;
                if (g.strokeMs > 0) {
                    AddGesture(g.name, Stroke(*process, g));
                    Undo(g);
                    continue;
                }
                // A tap that opens something (a panel, a dialog) is measured again once it was
                // closed: the first time includes drawing its art, the second only the animation.
                const bool opens = g.path.size() == 1 && g.undo;
                for (int time = 0; time < (opens ? 2 : 1); ++time) {
                    if (g.path.size() == 1) Tap(g.path.front());
                    else Drag(g.path.front(), g.path.back());
                    AddGesture(time == 0 ? std::string(g.name) : std::string(g.name) + ", again",
                               Measure(display_, *process, g.animationMs));
                    Undo(g);
                }
            }
        }
        Add("peak memory after one tour (MB)", double(process->PeakKb()) / 1024, "peak memory (MB)");
        const double resident = double(process->ResidentKb()) / 1024;
        for (const Step& s : kTour) {
            const std::string route = std::string(s.from) + " -> " + s.to;
            Add("tap -> drawn, repeat visit: " + route + " (ms)", TapAndWatch({s.x, s.y}, route),
                "tap -> drawn, repeat (ms)");
        }
        const Snapshot start = settled_;
        for (int tour = 2; tour < settings_.tours; ++tour)
            for (const Step& s : kTour) QuickTap({s.x, s.y});
        Sleep(300);
        if (!process->Alive()) throw std::runtime_error("the app exited during the tours");
        // Quick tours that lost a tap would measure some other walk: they must end where they began.
        const auto t0 = Clock::now();
        if (DrawnAfter(start, display_.Watch(std::chrono::milliseconds(600)), t0, 300))
            throw std::runtime_error("the quick tours did not end on the page they started from");
        const std::string tours = std::to_string(settings_.tours);
        Add("peak memory after " + tours + " tours (MB)", double(process->PeakKb()) / 1024, "peak memory (MB)");
        Add("memory growth from tour 1 to " + tours + " (MB)", double(process->ResidentKb()) / 1024 - resident,
            "memory growth (MB)");
    }

    void Baseline() {
        Process* started = nullptr;
        const auto startup = StartUp(started, settings_.empty, Geometry(), 1200);
        std::unique_ptr<Process> process(started);
        if (!startup) throw std::runtime_error("the empty window drew nothing");
        Add("start-up (ms)", *startup);
        if (!display_.Track()) throw std::runtime_error("no empty window of the screen's size");
        Add("left alone (% of a core)", Measure(display_, *process, settings_.idleMs).cpuPercent);
        const Point centre{kDesignWidth / 2, kDesignHeight / 2};
        Add("tap -> drawn, first (ms)", TapAndWatch(centre, "on the empty window"));
        Add("tap -> drawn, repeat (ms)", TapAndWatch(centre, "on the empty window"));
        Add("peak memory (MB)", double(process->PeakKb()) / 1024);
        const double resident = double(process->ResidentKb()) / 1024;
        for (int i = 0; i < int(kTour.size()) * settings_.tours; ++i) {
            Tap(centre, 2);
            Sleep(5);
        }
        Sleep(200);
        Add("memory growth (MB)", double(process->ResidentKb()) / 1024 - resident);
        process.reset();

        std::vector<std::string> args = Geometry();
        args.push_back("--animate");
        Process animated(settings_.empty, args, display_.Name());
        Sleep(800);
        if (!display_.Track()) throw std::runtime_error("no animated empty window");
        const Motion m = Measure(display_, animated, settings_.idleMs);
        Add("animation: CPU per frame (ms)", m.msPerFrame);
        Add("animation: frames per second", m.fps);
        Add("animation: pixels drawn per frame (k)", m.pixelsPerFrame / 1000);
    }

private:
    // A drag along the gesture's path that lasts its `strokeMs`, measured while it is drawn.
    Motion Stroke(const Process& process, const Gesture& g) {
        const auto at = [&](double fraction) {
            const Point p = Screen(Along(g.path, fraction));
            return std::make_pair(p.x, p.y);
        };
        return Measure(process, [&] { return display_.FramesDuringDrag(at, std::chrono::milliseconds(g.strokeMs)); });
    }

    // A gesture's animation; a gesture that drew nothing was lost (a drag on a busy machine).
    // Leaves the gesture's page as it found it, where the gesture can be undone.
    void Undo(const Gesture& g) {
        Sleep(400);
        if (!g.undo) return;
        Tap(*g.undo);
        Sleep(600);
    }

    void AddGesture(const std::string& name, const Motion& m) {
        if (m.fps == 0) throw std::runtime_error("the gesture \"" + name + "\" drew nothing");
        AddMotion(name, m);
    }

    void AddMotion(const std::string& name, const Motion& m) {
        Add("animation: " + name + ", CPU per frame (ms)", m.msPerFrame, "animation: CPU per frame (ms)");
        Add("animation: " + name + ", frames per second", m.fps, "animation: frames per second");
        Add("animation: " + name + ", pixels drawn per frame (k)", m.pixelsPerFrame / 1000,
            "animation: pixels drawn per frame (k)");
    }

    XServer& display_;
    Snapshot settled_;  // what the screen settled on after the latest tap watched
    const Settings& settings_;
    Figures& figures_;
    double factor_, offset_;
};

std::string Cell(const Figures& f, const std::string& row) {
    const auto it = f.values.find(row);
    if (it == f.values.end() || it->second.empty()) return "-";
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    auto fmt = [](double x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, std::abs(x) >= 100 ? "%.0f" : std::abs(x) >= 10 ? "%.1f" : "%.2f", x);
        return std::string(buf);
    };
    if (v.size() == 1) return fmt(median);
    return fmt(median) + " [" + fmt(v.front()) + "-" + fmt(v.back()) + "]";
}

void Print(const Settings& s, const std::vector<std::pair<Figures, Figures>>& bySize) {
    std::printf("\nDayTiles bench: %d run%s at each size, median [min-max]; \"empty\" is an empty Qt Widgets window\n\n",
                s.runs, s.runs == 1 ? "" : "s");
    std::string header = "| figure |";
    std::string rule = "|---|";
    for (const auto& size : s.sizes) {
        const std::string name = std::to_string(size.first) + "x" + std::to_string(size.second);
        header += " " + name + " app | " + name + " empty |";
        rule += "---|---|";
    }
    std::printf("%s\n%s\n", header.c_str(), rule.c_str());
    // Grouped by kind, each group in the order measured.
    const auto rank = [](const std::string& row) {
        const char* kinds[] = {"start-up", "tap -> drawn, first", "tap -> drawn, repeat", "animation", "left alone"};
        for (int i = 0; i < 5; ++i)
            if (row.rfind(kinds[i], 0) == 0) return i;
        return 5;
    };
    std::vector<std::string> order = bySize.front().first.order;
    std::stable_sort(order.begin(), order.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    for (const std::string& row : order) {
        std::string line = "| " + row + " |";
        for (const auto& [app, empty] : bySize) {
            const auto base = app.baseline.find(row);
            line += " " + Cell(app, row) + " | " + (base == app.baseline.end() ? "-" : Cell(empty, base->second)) + " |";
        }
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

int Usage() {
    std::fprintf(stderr, "usage: daytiles-bench --app PATH --empty PATH [--short] [--runs N] [--sizes WxH,...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--short") {
            s.isShort = true;
        } else if (a == "--runs" && hasValue) {
            s.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--app" && hasValue) {
            s.app = argv[++i];
        } else if (a == "--empty" && hasValue) {
            s.empty = argv[++i];
        } else if (a == "--sizes" && hasValue) {
            s.sizes.clear();
            std::string list = argv[++i];
            for (size_t at = 0; at < list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                int w = 0, h = 0;
                if (std::sscanf(list.substr(at, comma - at).c_str(), "%dx%d", &w, &h) != 2) return Usage();
                s.sizes.emplace_back(w, h);
                at = comma + 1;
            }
        } else {
            return Usage();
        }
    }
    if (s.app.empty() || s.empty.empty() || s.sizes.empty()) return Usage();
    if (s.isShort) {
        // Only keeps the bench working: one run, short watches, few tours.
        s.runs = 1;
        s.settleMs = 600;
        s.idleMs = 300;
        s.tours = 3;
    }

    std::vector<std::pair<Figures, Figures>> bySize;
    try {
        for (const auto& [w, h] : s.sizes) {
            XServer display(w, h);
            Figures app, empty;
            // A run that fails (a tap lost on a machine under load) is left out and tried again,
            // twice at most; the bench fails only when no run succeeds.
            int done = 0;
            for (int attempt = 0; done < s.runs && attempt < s.runs + 2; ++attempt) {
                std::fprintf(stderr, "bench: %dx%d run %d of %d\n", w, h, done + 1, s.runs);
                Figures appRun, emptyRun;
                try {
                    Run(display, s, appRun).App();
                    Run(display, s, emptyRun).Baseline();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "bench: %dx%d run left out: %s\n", w, h, e.what());
                    continue;
                }
                app.Merge(appRun);
                empty.Merge(emptyRun);
                ++done;
            }
            if (done == 0) throw std::runtime_error("no run succeeded");
            bySize.emplace_back(std::move(app), std::move(empty));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
    Print(s, bySize);
    return 0;
}
