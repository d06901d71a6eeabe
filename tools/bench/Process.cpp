/*
 * Runs a program as a child process with a temporary folder of its own, and reads its CPU time and
 * memory from /proc while it lives. The object owns both the child and the folder, and its
 * destructor ends the one before it removes the other.
 */
#include "Process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

Process::Process(const std::string& program, const std::vector<std::string>& args, const std::string& display) {
    char folder[] = "/tmp/daytiles-bench-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp");
    home_ = folder;
    for (const char* sub : {"/data", "/runtime"}) std::filesystem::create_directories(home_ + sub);
    std::filesystem::permissions(home_ + "/runtime", std::filesystem::perms::owner_all);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // If the bench dies without running the destructor, the kernel ends the child too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Every run starts as on a fresh install: no state or date file yet.
        setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home_ + "/runtime").c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; leaves without running the exit handlers copied from the
        // parent.
        _exit(127);
    }
}

Process::~Process() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the child to end, so that it no longer writes into the folder removed below.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

bool Process::Alive() const {
    int status = 0;
    // Gives 0 while the child runs. The first call after its end reaps it, and later ones get -1.
    return waitpid(pid_, &status, WNOHANG) == 0;
}

long long Process::CpuNs() const {
    // Each thread's schedstat starts with its time on a CPU, in nanoseconds.
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    std::error_code ec;
    // A task folder that cannot be opened gives no entries, and so a total of 0.
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

long Process::StatusKb(const char* field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // Matches only at the start of a line; strtol skips the blanks and stops at the unit, so
        // "VmRSS:  5120 kB" gives 5120.
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    }
    return 0;
}
