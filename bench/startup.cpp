// Start-up and memory, from outside: starts a program on the current X display
// and times process start to the first paint into its first mapped top-level
// window (seen through the DAMAGE extension), then reads the process's peak
// resident memory (VmHWM) at that moment and ends it.
// usage: rimo-startup RUNS GAME BASELINE
// Runs alternate, game then baseline.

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

struct Sample
{
    double microseconds = 0;
    double peakKiB = 0;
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
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return sample;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS GAME BASELINE\n", argv[0]);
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

    // One unmeasured run of each, so both start with warm caches.
    measure(display, damageEvent, argv[2]);
    measure(display, damageEvent, argv[3]);

    std::vector<double> gameTime, baseTime, gameMemory, baseMemory, timeRatio;
    for (int i = 0; i < runs; ++i) {
        const Sample game = measure(display, damageEvent, argv[2]);
        const Sample base = measure(display, damageEvent, argv[3]);
        if (!game.ok || !base.ok) {
            std::fprintf(stderr, "a run did not paint its window\n");
            return 1;
        }
        gameTime.push_back(game.microseconds / 1000);
        baseTime.push_back(base.microseconds / 1000);
        gameMemory.push_back(game.peakKiB / 1024);
        baseMemory.push_back(base.peakKiB / 1024);
        timeRatio.push_back(game.microseconds / base.microseconds);
    }
    bench::row("startup.game", "ms", gameTime);
    bench::row("startup.baseline", "ms", baseTime);
    bench::row("startup.ratio(pairwise)", "x", timeRatio);
    bench::row("memory.game(VmHWM)", "MiB", gameMemory);
    bench::row("memory.baseline(VmHWM)", "MiB", baseMemory);
    bench::ratio("startup", bench::figures(gameTime).median / bench::figures(baseTime).median, "<=1.10");
    bench::ratio("memory", bench::figures(gameMemory).median / bench::figures(baseMemory).median, "<=1.10");
    XCloseDisplay(display);
    return 0;
}
