// Start-up and memory, from outside: starts a program on the current X display
// and times process start to the first paint into its first mapped top-level
// window (seen through the DAMAGE extension), reads the process's peak resident
// memory (VmHWM) at that moment, and again once start-up has settled, half a
// second later (the game defers its icon past the first paint; that work must
// count), then ends it.
// usage: rimo-startup RUNS GAME FLOOR BASELINE
// Runs alternate: game, floor, baseline. The floor is the setup window drawn
// by hand; the baseline a bare window with one label.

#include "benchstats.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto SettleTime = std::chrono::milliseconds(500);

struct Sample
{
    double microseconds = 0;
    double peakKiB = 0;        // at the first paint
    double settledPeakKiB = 0; // SettleTime later
    bool ok = false;
};

double peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

Sample measure(Display *display, int damageEvent, const char *program)
{
    Sample sample;
    const Window root = DefaultRootWindow(display);
    XSync(display, True); // drop what earlier runs left

    const auto start = Clock::now();
    pid_t pid = 0;
    char *argv[] = {const_cast<char *>(program), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return sample;

    std::set<Window> mapped;
    const auto deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline && !sample.ok) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && event.xmap.event == root) {
            mapped.insert(event.xmap.window);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto *damage = reinterpret_cast<XDamageNotifyEvent *>(&event);
            if (mapped.count(damage->drawable)) {
                sample.microseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                sample.peakKiB = peakResidentKiB(pid);
                sample.ok = true;
            }
        }
    }
    if (sample.ok) {
        // Let the program go on with what it left for after the first paint.
        const auto settled = Clock::now() + SettleTime;
        while (Clock::now() < settled) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        sample.settledPeakKiB = peakResidentKiB(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return sample;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS GAME FLOOR BASELINE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    const char *names[] = {"game", "floor", "baseline"};
    const char *programs[] = {argv[2], argv[3], argv[4]};
    constexpr int Count = 3;

    // One unmeasured run of each, so all start with warm caches.
    for (const char *program : programs)
        measure(display, damageEvent, program);

    std::vector<double> time[Count], memory[Count], settled[Count];
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < Count; ++p) {
            const Sample sample = measure(display, damageEvent, programs[p]);
            if (!sample.ok) {
                std::fprintf(stderr, "a run of %s did not paint its window\n", names[p]);
                return 1;
            }
            time[p].push_back(sample.microseconds / 1000);
            memory[p].push_back(sample.peakKiB / 1024);
            settled[p].push_back(sample.settledPeakKiB / 1024);
        }
    }
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("startup.") + names[p], "ms", time[p]);
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("memory.") + names[p] + "(VmHWM,first-paint)", "MiB", memory[p]);
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("memory.") + names[p] + "(VmHWM,settled)", "MiB", settled[p]);
    const auto median = [](const std::vector<double> &values) { return bench::figures(values).median; };
    bench::ratio("startup/floor", median(time[0]) / median(time[1]), "<=1.03");
    bench::ratio("memory(settled)/floor", median(settled[0]) / median(settled[1]), "<=1.03");
    bench::ratio("memory(first-paint)/floor", median(memory[0]) / median(memory[1]), "-");
    bench::ratio("startup/baseline", median(time[0]) / median(time[2]), "-");
    bench::ratio("memory(settled)/baseline", median(settled[0]) / median(settled[2]), "-");
    XCloseDisplay(display);
    return 0;
}
