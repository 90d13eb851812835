// The whole game in its real window, at its own pace, on the X server of $DISPLAY (run it
// through tests/e2e/with_xvfb.sh, which gives it a server and a runtime folder of its own).
// Reports the time from exec to the first presented frame, then over a window of
// MILTERRA_BENCH_SECONDS (default 20) the CPU the game takes as a share of one core and per
// frame (the game is paced to a frame every 13 ms), the part of it its own main thread and any
// rasteriser threads take, its threads, its resident memory, and how many frames a second
// reached the window (counted from the X server's damage reports: a present that changes
// nothing on the screen may send nothing). One benchmark per present path (MILTERRA_PRESENT).
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// User plus system time of the whole process, exited threads included, in milliseconds.
double ProcessCpuMs(pid_t pid) {
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // state … cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct ThreadTimes {
    std::map<int, double> ms;  // thread id → run time
    std::map<int, std::string> names;
};

ThreadTimes SampleThreads(pid_t pid) {
    ThreadTimes t;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    std::vector<int> ids;
    if (DIR* dir = ::opendir(tasks.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ids.push_back(std::atoi(e->d_name));
        ::closedir(dir);
    }
    for (int id : ids) {
        std::istringstream sched(ReadWhole(tasks + std::to_string(id) + "/schedstat"));
        double ns = 0;
        if (sched >> ns) t.ms[id] = ns / 1e6;
        std::string name = ReadWhole(tasks + std::to_string(id) + "/comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        t.names[id] = name;
    }
    return t;
}

double StatusKb(pid_t pid, const char* field) {
    std::istringstream s(ReadWhole("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(s, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
    return 0;
}

// The X side: every new top-level window gets a damage object; a burst of damage reports
// (the rectangles of one present) counts as one frame.
class FrameWatch {
  public:
    FrameWatch() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
            XCloseDisplay(display_);
            display_ = nullptr;
            return;
        }
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~FrameWatch() {
        if (display_) XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    // Handles what arrives within `ms`; returns the frames that began meanwhile.
    int Pump(double ms) {
        int frames = 0;
        const double end = NowMs() + ms;
        for (;;) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == CreateNotify) {
                    XDamageCreate(display_, e.xcreatewindow.window, XDamageReportRawRectangles);
                } else if (e.type == damageEvent_ + XDamageNotify) {
                    const double now = NowMs();
                    if (now - lastDamage_ > kBurstGapMs) {
                        ++frames;
                        if (firstFrame_ < 0) firstFrame_ = now;
                    }
                    lastDamage_ = now;
                }
            }
            const double left = end - NowMs();
            if (left <= 0) return frames;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left) + 1);
        }
    }
    double firstFrame() const { return firstFrame_; }

  private:
    static constexpr double kBurstGapMs = 3.0;  // frames are 13 ms apart
    Display* display_ = nullptr;
    int damageEvent_ = 0;
    double lastDamage_ = -1e9;
    double firstFrame_ = -1;
};

pid_t StartGame(const std::string& folder, const char* path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        if (path)
            ::setenv("MILTERRA_PRESENT", path, 1);
        else
            ::unsetenv("MILTERRA_PRESENT");
        const std::string program = folder + "/milterra";
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void StopGame(pid_t pid) {
    ::kill(pid, SIGTERM);  // the window closes as by its close button
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

constexpr double kFrameMs = 13.0;  // the budget of the game's 75 frames a second

void BM_RunningGame(benchmark::State& state, const char* path) {
    const char* seconds = std::getenv("MILTERRA_BENCH_SECONDS");
    const double windowMs = (seconds ? std::atof(seconds) : 20.0) * 1000.0;
    for (auto _ : state) {
        FrameWatch watch;
        if (!watch.ok()) {
            state.SkipWithError("no X server with the damage extension at $DISPLAY");
            return;
        }
        const std::string folder = ProgramFolder();
        const double started = NowMs();
        const pid_t pid = StartGame(folder, path);
        while (watch.firstFrame() < 0 && NowMs() - started < 10000) watch.Pump(5);
        if (watch.firstFrame() < 0) {
            StopGame(pid);
            state.SkipWithError("the game presented no frame within 10 s");
            return;
        }
        const double firstFrameMs = watch.firstFrame() - started;
        watch.Pump(2000);  // past the start-up
        const double cpu0 = ProcessCpuMs(pid);
        const ThreadTimes threads0 = SampleThreads(pid);
        const double t0 = NowMs();
        const int frames = watch.Pump(windowMs);
        const double elapsed = NowMs() - t0;
        const double cpu = ProcessCpuMs(pid) - cpu0;
        const ThreadTimes threads1 = SampleThreads(pid);
        double mainMs = 0, rasterMs = 0;
        for (const auto& [id, ms] : threads1.ms) {
            const auto before = threads0.ms.find(id);
            const double used = ms - (before == threads0.ms.end() ? 0 : before->second);
            if (id == pid) mainMs = used;
            if (threads1.names.at(id).rfind("llvmpipe", 0) == 0 ||
                threads1.names.at(id).rfind("softpipe", 0) == 0)
                rasterMs += used;
        }
        state.counters["first_frame_ms"] = firstFrameMs;
        state.counters["cpu_pct"] = 100.0 * cpu / elapsed;
        state.counters["main_thread_pct"] = 100.0 * mainMs / elapsed;
        state.counters["rasteriser_pct"] = 100.0 * rasterMs / elapsed;
        state.counters["cpu_us_per_frame"] = cpu * 1000.0 / (elapsed / kFrameMs);
        state.counters["shown_fps"] = frames * 1000.0 / elapsed;
        state.counters["threads"] = static_cast<double>(threads1.ms.size());
        state.counters["rss_mb"] = StatusKb(pid, "VmRSS:") / 1024.0;
        StopGame(pid);
    }
}

BENCHMARK_CAPTURE(BM_RunningGame, chosen, nullptr)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RunningGame, surface, "surface")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RunningGame, texture, "texture")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
