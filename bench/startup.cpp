// Start-up and memory, from outside: starts a program on the current X display
// and times process start to the first paint into its first mapped top-level
// window (seen through the DAMAGE extension), reads the process's peak resident
// memory (VmHWM) at that moment, and again once start-up has settled, half a
// second later (the game defers its icon past the first paint; that work must
// count), then ends it.
// usage: rimo-startup RUNS GAME FLOOR BASELINE
//        rimo-startup --instructions GAME FLOOR BASELINE
// Runs alternate: game, floor, baseline. The floor is the setup window drawn
// by hand; the baseline a bare window with one label. Times on this shared
// machine wander by a tenth from one sitting to the next; with --instructions
// each program runs under callgrind instead, which counts the instructions
// executed up to the first paint: the same figure at every sitting.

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
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto SettleTime = std::chrono::milliseconds(500);

struct Sample
{
    double microseconds = 0;
    double cpuMicroseconds = 0; // the process's threads on a CPU until the first paint
    double peakKiB = 0;        // at the first paint
    double settledPeakKiB = 0; // SettleTime later
    bool ok = false;
};

// The time the process's threads have run on a CPU, from the scheduler's own
// count in nanoseconds: steadier than the time on the wall, which the machine's
// other work stretches.
double cpuMicroseconds(pid_t pid)
{
    double total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            total += nanoseconds / 1000;
    }
    return total;
}

// The instructions in callgrind's first dump of a run ("FILE.1"), which it
// writes when asked to; the files are removed.
double instructionsDumped(const std::string &file)
{
    const std::string dumped = file + ".1";
    for (int i = 0; i < 600 && !std::filesystem::exists(dumped); ++i)
        usleep(100000);
    double count = 0;
    // callgrind writes its dump in one go; wait until the totals are there.
    for (int i = 0; i < 100 && count == 0; ++i) {
        std::ifstream in(dumped);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
                count = std::atof(line.c_str() + line.find(':') + 1);
        if (count == 0)
            usleep(100000);
    }
    std::error_code error;
    std::filesystem::remove(dumped, error);
    std::filesystem::remove(file, error);
    return count;
}

double peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

Sample measure(Display *display, int damageEvent, const char *program, const std::string &callgrindFile = {})
{
    Sample sample;
    const Window root = DefaultRootWindow(display);
    XSync(display, True); // drop what earlier runs left

    const auto start = Clock::now();
    pid_t pid = 0;
    std::vector<std::string> args;
    if (!callgrindFile.empty())
        args = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + callgrindFile, program};
    else
        args = {program};
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return sample;

    std::set<Window> mapped;
    const auto deadline = start + std::chrono::seconds(callgrindFile.empty() ? 20 : 180);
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
                if (!callgrindFile.empty()) {
                    // Dump the count so far, then wait for callgrind to write it.
                    const std::string dump = "callgrind_control -d " + std::to_string(pid) + " >/dev/null 2>&1";
                    sample.ok = std::system(dump.c_str()) == 0;
                    break;
                }
                sample.microseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                sample.cpuMicroseconds = cpuMicroseconds(pid);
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

// Every window a program makes at the top is watched for its first drawing;
// one that cannot be drawn (an input-only window) or that is gone before it
// is watched refuses that, and is no window to wait for. Any other error is
// the benchmark's own.
int damageRefused(Display *display, XErrorEvent *error)
{
    int opcode = 0;
    int event = 0;
    int firstError = 0;
    if (XQueryExtension(display, "DAMAGE", &opcode, &event, &firstError) && error->request_code == opcode
        && (error->error_code == BadMatch || error->error_code == BadWindow || error->error_code == BadDrawable))
        return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    std::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS|--instructions GAME FLOOR BASELINE\n", argv[0]);
        return 2;
    }
    const bool instructions = std::string(argv[1]) == "--instructions";
    const int runs = instructions ? 3 : std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(damageRefused);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    const char *names[] = {"game", "floor", "baseline"};
    const char *programs[] = {argv[2], argv[3], argv[4]};
    constexpr int Count = 3;

    if (instructions) {
        std::vector<double> counts[Count];
        const std::string file = std::filesystem::temp_directory_path() / ("rimo-startup-" + std::to_string(getpid()));
        for (int i = 0; i < runs; ++i) {
            for (int p = 0; p < Count; ++p) {
                const Sample sample = measure(display, damageEvent, programs[p], file);
                const double count = sample.ok ? instructionsDumped(file) : 0;
                if (count <= 0) {
                    std::fprintf(stderr, "no instruction count for %s\n", names[p]);
                    return 1;
                }
                counts[p].push_back(count / 1e6);
            }
        }
        for (int p = 0; p < Count; ++p)
            bench::row(std::string("startup.") + names[p] + "(instructions)", "M", counts[p]);
        const auto median = [](const std::vector<double> &values) { return bench::figures(values).median; };
        bench::ratio("startup(instructions)/floor", median(counts[0]) / median(counts[1]), "<=1.03");
        bench::ratio("startup(instructions)/baseline", median(counts[0]) / median(counts[2]), "-");
        XCloseDisplay(display);
        return 0;
    }

    // One unmeasured run of each, so all start with warm caches.
    for (const char *program : programs)
        measure(display, damageEvent, program);

    std::vector<double> time[Count], cpu[Count], memory[Count], settled[Count];
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < Count; ++p) {
            const Sample sample = measure(display, damageEvent, programs[p]);
            if (!sample.ok) {
                std::fprintf(stderr, "a run of %s did not paint its window\n", names[p]);
                return 1;
            }
            time[p].push_back(sample.microseconds / 1000);
            cpu[p].push_back(sample.cpuMicroseconds / 1000);
            memory[p].push_back(sample.peakKiB / 1024);
            settled[p].push_back(sample.settledPeakKiB / 1024);
        }
    }
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("startup.") + names[p], "ms", time[p]);
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("startup.") + names[p] + "(cpu)", "ms", cpu[p]);
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("memory.") + names[p] + "(VmHWM,first-paint)", "MiB", memory[p]);
    for (int p = 0; p < Count; ++p)
        bench::row(std::string("memory.") + names[p] + "(VmHWM,settled)", "MiB", settled[p]);
    // Each run of the game beside the floor's run next to it: drifts of the
    // machine over the sitting cancel out.
    std::vector<double> pairwise;
    for (std::size_t i = 0; i < time[0].size(); ++i)
        pairwise.push_back(time[0][i] / time[1][i]);
    bench::row("startup.game/floor(pairwise)", "x", pairwise);
    const auto median = [](const std::vector<double> &values) { return bench::figures(values).median; };
    bench::ratio("startup/floor", median(time[0]) / median(time[1]), "<=1.03");
    bench::ratio("startup(cpu)/floor", median(cpu[0]) / median(cpu[1]), "-");
    bench::ratio("memory(settled)/floor", median(settled[0]) / median(settled[1]), "<=1.03");
    bench::ratio("memory(first-paint)/floor", median(memory[0]) / median(memory[1]), "-");
    bench::ratio("startup/baseline", median(time[0]) / median(time[2]), "-");
    bench::ratio("memory(settled)/baseline", median(settled[0]) / median(settled[2]), "-");
    XCloseDisplay(display);
    return 0;
}
