/*
 * Runs a private Xvfb and talks to it over one connection, to read the screen, send pointer input
 * and count drawn frames. Screen reads share one memory segment set up in the constructor, which
 * each Grab overwrites. Damage reports wait in the connection's queue until Pump reads them, so
 * Track must have found a window before the frame calls can report anything, and those calls first
 * drop what was queued earlier.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Damage reports closer together than this belong to one frame.
constexpr auto kFrameGap = std::chrono::milliseconds(3);
// Every few pixels in each direction are read into a cell's average.
constexpr int kSampleStep = 4;

}  // namespace

struct XServer::Impl {
    ::Display* dpy = nullptr;
    Window root = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    int damageEvent = 0, damageError = 0;
    // 0 while no window is tracked.
    Damage damage = 0;
};

XServer::XServer(int width, int height) : width_(width), height_(height), x_(new Impl) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    // 1280 by 800 gives "1280x800x24"; Grab counts on this depth being stored as four bytes a
    // pixel.
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb picks a free display number itself and writes it to this end of the pipe, which stays
    // open across the exec.
    const std::string displayFd = std::to_string(fds[1]);
    server_ = fork();
    if (server_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devnull = open("/dev/null", 1);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", geometry.c_str(), "-br", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy still open, the read below would never see the end of the pipe if
    // Xvfb failed to start, and would hang.
    close(fds[1]);
    char buffer[32] = {};
    ssize_t n = 0, got = 0;
    // The number may arrive in pieces, so reads are joined until the newline. No byte at all
    // before the pipe closes means that the server did not start.
    while (got < ssize_t(sizeof buffer) - 1 && (n = read(fds[0], buffer + got, sizeof buffer - 1 - size_t(got))) > 0) {
        got += n;
        if (buffer[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got <= 0) throw std::runtime_error("Xvfb did not start (is it installed?)");
    name_ = ":" + std::string(buffer, size_t(got) - (buffer[got - 1] == '\n' ? 1 : 0));

    // The app's window may go before its damage record does; such errors are not the bench's.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    x_->dpy = XOpenDisplay(name_.c_str());
    if (!x_->dpy) throw std::runtime_error("cannot open display " + name_);
    const int screen = DefaultScreen(x_->dpy);
    x_->root = RootWindow(x_->dpy, screen);
    int major, minor;
    Bool pixmaps;
    if (!XShmQueryVersion(x_->dpy, &major, &minor, &pixmaps)) throw std::runtime_error("no MIT-SHM");
    int ev, err;
    if (!XTestQueryExtension(x_->dpy, &ev, &err, &major, &minor)) throw std::runtime_error("no XTEST");
    // damageEvent receives the base the server gave this extension's events; Pump adds
    // XDamageNotify to it to recognise a report.
    if (!XDamageQueryExtension(x_->dpy, &x_->damageEvent, &x_->damageError)) throw std::runtime_error("no DAMAGE");
    // Created without pixels first, because its bytes_per_line is needed to size the segment that
    // then becomes its data.
    x_->image = XShmCreateImage(x_->dpy, DefaultVisual(x_->dpy, screen), unsigned(DefaultDepth(x_->dpy, screen)),
                                ZPixmap, nullptr, &x_->shm, unsigned(width), unsigned(height));
    x_->shm.shmid = shmget(IPC_PRIVATE, size_t(x_->image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    x_->shm.shmaddr = x_->image->data = static_cast<char*>(shmat(x_->shm.shmid, nullptr, 0));
    x_->shm.readOnly = False;
    XShmAttach(x_->dpy, &x_->shm);
    // Waits until the server has handled the attach, so both sides hold the segment before it is
    // marked for removal.
    XSync(x_->dpy, False);
    // Gone once both sides detach, even if this process dies.
    shmctl(x_->shm.shmid, IPC_RMID, nullptr);
}

XServer::~XServer() {
    if (x_->dpy) {
        XShmDetach(x_->dpy, &x_->shm);
        XCloseDisplay(x_->dpy);
    }
    if (x_->image) {
        // The pixels belong to the shared segment, not to the image, and are let go by shmdt
        // below.
        x_->image->data = nullptr;
        XDestroyImage(x_->image);
    }
    if (x_->shm.shmaddr) shmdt(x_->shm.shmaddr);
    delete x_;
    if (server_ > 0) {
        // Stopped only after the connection is closed, since Xlib by default exits the program
        // when it finds the connection lost.
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

Snapshot XServer::Grab() {
    XShmGetImage(x_->dpy, x_->root, x_->image, 0, 0, AllPlanes);
    Snapshot s;
    // Taken after the copy, so the time is never earlier than the moment the picture shows.
    s.at = Clock::now();
    s.cells.assign(size_t(kColumns * kRows * 3), 0);
    std::vector<uint32_t> sums(size_t(kColumns * kRows * 3), 0), counts(size_t(kColumns * kRows), 0);
    const auto* data = reinterpret_cast<const uint8_t*>(x_->image->data);
    for (int y = 0; y < height_; y += kSampleStep) {
        const int row = y * kRows / height_;
        const auto* line = data + size_t(y) * size_t(x_->image->bytes_per_line);
        for (int x = 0; x < width_; x += kSampleStep) {
            // In an image 1280 by 800, x = 640 and y = 400 give column 32 of row 20, so cell 20 *
            // 64 + 32 = 1312. As x and y stay below the width and height, the index stays inside
            // the grid.
            const size_t cell = size_t(row * kColumns + x * kColumns / width_);
            const uint8_t* px = line + size_t(x) * 4;  // blue, green, red, unused
            sums[cell * 3] += px[2];
            sums[cell * 3 + 1] += px[1];
            sums[cell * 3 + 2] += px[0];
            ++counts[cell];
        }
    }
    // On a screen less than 256 wide, a cell is narrower than the sample step and may get no
    // sample; dividing by 1 then leaves it black.
    for (size_t c = 0; c < counts.size(); ++c)
        for (size_t k = 0; k < 3; ++k) s.cells[c * 3 + k] = uint8_t(sums[c * 3 + k] / std::max(1u, counts[c]));
    return s;
}

std::vector<Snapshot> XServer::Watch(Clock::duration span) {
    std::vector<Snapshot> out;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        out.push_back(Grab());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return out;
}

void XServer::MoveTo(double x, double y) {
    // -1 keeps the screen the pointer is on, and fractions of a pixel are cut off.
    XTestFakeMotionEvent(x_->dpy, -1, int(x), int(y), 0);
    XSync(x_->dpy, False);
}

void XServer::Press(double x, double y) {
    // A button event carries no position and acts where the pointer is, so the move has to come
    // first.
    MoveTo(x, y);
    XTestFakeButtonEvent(x_->dpy, 1, True, 0);
    XSync(x_->dpy, False);
}

void XServer::Release(double x, double y) {
    MoveTo(x, y);
    XTestFakeButtonEvent(x_->dpy, 1, False, 0);
    XSync(x_->dpy, False);
}

bool XServer::Track() {
    // Dropped before the search, so that a return of false leaves no window tracked.
    if (x_->damage) {
        XDamageDestroy(x_->dpy, x_->damage);
        x_->damage = 0;
    }
    Window rootBack, parent, *children = nullptr;
    unsigned count = 0;
    Window window = 0;
    if (XQueryTree(x_->dpy, x_->root, &rootBack, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            // The search goes on after a match. Children are listed from bottom to top, so the
            // topmost fitting window wins.
            if (XGetWindowAttributes(x_->dpy, children[i], &a) && a.map_state == IsViewable && a.width == width_ &&
                a.height == height_)
                window = children[i];
        }
        if (children) XFree(children);
    }
    if (!window) return false;
    // At this level each drawing is reported without the record having to be emptied in between.
    x_->damage = XDamageCreate(x_->dpy, window, XDamageReportRawRectangles);
    XSync(x_->dpy, False);
    Pump(Clock::now(), nullptr);
    return true;
}

std::vector<Frame> XServer::Frames(Clock::duration span) {
    std::vector<Frame> frames;
    Pump(Clock::now(), nullptr);
    Pump(Clock::now() + span, &frames);
    return frames;
}

bool XServer::NextFrame(Clock::duration limit) {
    std::vector<Frame> frames;
    Pump(Clock::now(), nullptr);
    // Returns at the first report, when the rest of that frame may still be on its way.
    Pump(Clock::now() + limit, &frames, true);
    return !frames.empty();
}

std::vector<Frame> XServer::FramesDuringDrag(const std::function<std::pair<double, double>(double)>& path,
                                             Clock::duration span) {
    constexpr auto kReportInterval = std::chrono::milliseconds(8);  // 120 reports a second
    std::vector<Frame> frames;
    Pump(Clock::now(), nullptr);
    const auto t0 = Clock::now();
    const auto [x0, y0] = path(0);
    Press(x0, y0);
    for (;;) {
        const auto now = Clock::now();
        // Follows the clock rather than a count of steps, so a late report skips places instead of
        // stretching the drag: 250 ms into a span of 1000 ms gives path(0.25). The cap at 1 makes
        // the release land on path(1).
        const double f = std::min(1.0, Millis(now - t0).count() / Millis(span).count());
        const auto [x, y] = path(f);
        if (f >= 1) {
            // Frames caused by the release are not waited for; the next frame call drops them.
            Release(x, y);
            return frames;
        }
        MoveTo(x, y);
        Pump(std::min(now + kReportInterval, t0 + span), &frames);
    }
}

// Handles the queue at least once, even when `until` has passed, which is how callers empty it.
// Without `frames`, events are read and thrown away.
void XServer::Pump(Clock::time_point until, std::vector<Frame>* frames, bool untilFirst) {
    const int fd = ConnectionNumber(x_->dpy);
    for (;;) {
        if (untilFirst && frames && !frames->empty()) return;
        while (XPending(x_->dpy)) {
            XEvent e;
            XNextEvent(x_->dpy, &e);
            if (e.type != x_->damageEvent + XDamageNotify || !frames) continue;
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            const auto now = Clock::now();
            const long area = long(d.area.width) * d.area.height;
            // A frame keeps the time of its first report, and the gap is measured from there:
            // reports read at 0, 2 and 4 ms give one frame from the first two and another from the
            // third. Areas are added up, so overlapping ones count twice.
            if (frames->empty() || now - frames->back().at > kFrameGap) frames->push_back(Frame{now, area});
            else frames->back().pixels += area;
        }
        // Cut to whole milliseconds, so the wait ends when less than one is left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(std::min<long long>(left, 50)));
    }
}
