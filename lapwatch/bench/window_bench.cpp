// The running stopwatch in a real window under Xvfb: its processor time while it stands and
// while it counts (the cost of a tick over the cost of the clock alone), which pixels a tick
// changes, and how far the count moves on in a minute of wall time.
//
//   lapwatch_bench [idle seconds = 30] [fidelity seconds = 60]
#include "testing/xvfb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using rt::testing::XvfbSession;

// These are the form's layout in twips divided by 15, that is, pixels at 96 dots an inch: lbCas at
// left 840 and top 480 gives 56 and 32, and its width of 5175 gives 345. They must follow any
// change to the layout, since the click and the stray pixel check rely on them.
const QRect kClock(56, 32, 345, 73);
const QRect kCount(56, 128, 345, 73);
const QRect kStartStop(231, 223, 169, 65);

// A file that cannot be opened reads as an empty string, so in findProgram a thread or process
// that has just ended simply fails to match.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program the session started: this process's child named lapwatch.
pid_t findProgram() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return -1;
    pid_t found = -1;
    while (dirent* t = ::readdir(tasks)) {
        std::istringstream children(
            readFile(std::string("/proc/self/task/") + t->d_name + "/children"));
        // The kernel lists children under the thread that started them, so each thread of this
        // process is searched. The newline is part of what comm holds.
        for (pid_t pid; children >> pid;)
            if (readFile("/proc/" + std::to_string(pid) + "/comm") == "lapwatch\n")
                found = pid;
    }
    ::closedir(tasks);
    return found;
}

struct CpuTime {
    double statSeconds = 0;  // utime + stime from /proc/<pid>/stat
    double schedSeconds = 0; // time on a processor from /proc/<pid>/schedstat
};

CpuTime cpuTime(pid_t pid) {
    CpuTime t;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may itself contain spaces or a closing parenthesis, so
    // parsing starts after the last one. Two characters on is field 3, the state, which is why the
    // count below starts at 3 and finds utime at 14 and stime at 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    // Both fields are in clock ticks. At 100 ticks a second one tick over 30 s is already 0.033
    // percent, so the nanoseconds of schedstat give the finer reading.
    const double hz = double(::sysconf(_SC_CLK_TCK));
    t.statSeconds = double(utime + stime) / hz;
    std::istringstream sched(readFile("/proc/" + std::to_string(pid) + "/schedstat"));
    unsigned long long ns = 0;
    sched >> ns;
    t.schedSeconds = double(ns) / 1e9;
    return t;
}

struct Share {
    double stat, sched; // percent of one core
};

// Divides by the measured wall time, not the requested one, because a sleep can run over. For
// example, 0.06 s of processor time in 30 s is 0.2 percent.
Share measure(pid_t pid, int seconds) {
    const CpuTime a = cpuTime(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const CpuTime b = cpuTime(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return {100 * (b.statSeconds - a.statSeconds) / wall,
            100 * (b.schedSeconds - a.schedSeconds) / wall};
}

int fail(const char* why) {
    std::fprintf(stderr, "lapwatch_bench: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int fidelitySeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    std::string why;
    auto s = XvfbSession::start(why);
    if (!s)
        return fail(why.c_str());
    if (!s->launch(PROGRAM_BINARY) || !s->waitForWindow())
        return fail("the program's window did not show");
    const pid_t pid = findProgram();
    if (pid <= 0)
        return fail("the program's process was not found");
    std::this_thread::sleep_for(2s); // start-up done

    const Share stopped = measure(pid, idleSeconds);

    const QImage before = s->grab();
    s->click(kStartStop.center().x(), kStartStop.center().y());
    // Start changes the buttons' captions but not the count, so the first difference inside kCount
    // is the first counted tick. The running measurement therefore begins with the count already
    // moving.
    const QImage first =
        s->grabUntil([&](const QImage& g) { return g.copy(kCount) != before.copy(kCount); }, 5s);
    if (first.copy(kCount) == before.copy(kCount))
        return fail("Start did not start the count");
    const Share running = measure(pid, idleSeconds);

    // A minute of wall time: every change of the count's pixels is one step of the count.
    // Pixels outside the two labels must never change.
    QImage last = s->grab();
    int steps = 0, strayPixels = 0;
    long changedPixels = 0;
    Clock::time_point firstStep, lastStep;
    const auto t0 = Clock::now();
    while (Clock::now() - t0 < std::chrono::seconds(fidelitySeconds)) {
        const QImage g = s->grab();
        if (g.size() != last.size())
            return fail("the window changed size");
        if (g.copy(kCount) != last.copy(kCount)) {
            const auto now = Clock::now();
            (steps == 0 ? firstStep : lastStep) = now;
            // The first step sets both times, so a single step gives a span of zero.
            lastStep = now;
            ++steps;
        }
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (g.pixel(x, y) != last.pixel(x, y)) {
                    ++changedPixels;
                    // Adds 0 or 1. The split display is not used here, so the button captions stay
                    // as they are and only the two labels may differ between grabs.
                    strayPixels += !(kCount.contains(x, y) || kClock.contains(x, y));
                }
        last = g;
        std::this_thread::sleep_for(20ms);
    }
    const double span = std::chrono::duration<double>(lastStep - firstStep).count();

    std::printf("idle cost over %d s (percent of one core; budget 0.2):\n", idleSeconds);
    std::printf("  stopped (clock only)  utime+stime %.3f  schedstat %.4f\n", stopped.stat,
                stopped.sched);
    std::printf("  running (both labels) utime+stime %.3f  schedstat %.4f\n", running.stat,
                running.sched);
    std::printf("  running / stopped     %.2f (schedstat)\n",
                stopped.sched > 0 ? running.sched / stopped.sched : 0.0);
    std::printf("tick fidelity over %d s: the count stepped %d times (expected %d +- 1)\n",
                fidelitySeconds, steps, fidelitySeconds);
    // The span covers the gaps between steps, one fewer than the steps: 60 steps have 59 gaps.
    if (steps > 1)
        std::printf("  mean step %.1f ms over %.1f s\n", 1000 * span / (steps - 1), span);
    std::printf("  pixels changed %ld (%.0f a step), outside the labels %d\n", changedPixels,
                steps ? double(changedPixels) / steps : 0.0, strayPixels);
    // The polling period is not aligned with the timer, so 60 s may catch 59 to 61 steps. The exit
    // code is 0 within budget, 2 outside it and 1 when the measurement could not be made.
    const bool ok = running.stat <= 0.2 && running.sched <= 0.2 && strayPixels == 0 &&
                    steps >= fidelitySeconds - 1 && steps <= fidelitySeconds + 1;
    std::printf("%s\n", ok ? "within budget" : "OUT OF BUDGET");
    return ok ? 0 : 2;
}
