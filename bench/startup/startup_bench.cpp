// Whole-process start-up of kez-editor against a minimal Qt Widgets program,
// side by side under QT_QPA_PLATFORM=offscreen: the time from starting the
// process to its first shown main window (the line both print then).
// Each iteration starts both programs, so the counters compare like with
// like; the counters are medians, "ratio" is kez-editor's median time over
// the minimal program's, and "pair_ratio" the median of the iterations' own
// ratios, which a slow spell of the machine moves less, since it slows both
// runs of an iteration alike. "menu_ms" is the minimal window with a menu bar:
// the first widget with text makes Qt read the system's font configuration,
// which the empty window never does. "widgets_ms" is the minimal program
// with the widgets of kez-editor's first window built plainly, and
// "widgets_pair_ratio" its own pair ratio: what those widgets cost Qt alone,
// the least any program showing that window can take.
//
//   build/bench/startup/startup_bench

#include "bench/script_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Private settings and channel folders, so that the runs neither read the
// user's profile nor hand their file to an editor the user has open.
struct Sandbox {
    std::string config;
    std::string runtime;
    Sandbox()
    {
        char c[] = "/tmp/kez-bench-config-XXXXXX";
        char r[] = "/tmp/kez-bench-runtime-XXXXXX";
        config = mkdtemp(c) ? c : "/tmp";
        runtime = mkdtemp(r) ? r : "/tmp";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("QT_QPA_PLATFORMTHEME");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
};

const Sandbox& sandbox()
{
    static const Sandbox box;
    return box;
}

// Milliseconds from spawning the program to its "shown" line; negative on failure.
double timeToFirstShow(const std::vector<std::string>& argv)
{
    sandbox();
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    double ms = -1;
    char buf[256];
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, 20000) > 0) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
        if (out.find("shown\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const std::vector<std::string> kMinimal{KEZ_MINIMAL_WINDOW_PATH};
const std::vector<std::string> kMinimalWithMenu{KEZ_MINIMAL_WINDOW_PATH, "--menu"};
const std::vector<std::string> kMinimalWithEditorWidgets{KEZ_MINIMAL_WINDOW_PATH, "--editor-widgets"};
const std::vector<std::string> kEditorNew{KEZ_EDITOR_PATH, "--quit-after-show"};
const std::vector<std::string> kEditorDemo{KEZ_EDITOR_PATH, "--quit-after-show", KEZ_DEMO_SCRIPT};

void runSideBySide(benchmark::State& state, const std::vector<std::string>& editor)
{
    std::vector<double> editorTimes;
    std::vector<double> minimalTimes;
    std::vector<double> menuTimes;
    std::vector<double> widgetTimes;
    std::vector<double> ratios;
    std::vector<double> widgetRatios;
    for (auto _ : state) {
        const double minimal = timeToFirstShow(kMinimal);
        const double withMenu = timeToFirstShow(kMinimalWithMenu);
        const double withWidgets = timeToFirstShow(kMinimalWithEditorWidgets);
        const double ms = timeToFirstShow(editor);
        if (minimal < 0 || withMenu < 0 || withWidgets < 0 || ms < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        minimalTimes.push_back(minimal);
        menuTimes.push_back(withMenu);
        widgetTimes.push_back(withWidgets);
        editorTimes.push_back(ms);
        ratios.push_back(ms / minimal);
        widgetRatios.push_back(withWidgets / minimal);
        state.SetIterationTime(ms / 1000.0);
    }
    // Medians: other work on the machine disturbs single runs.
    const double kez = median(editorTimes);
    const double minimalMs = median(minimalTimes);
    state.counters["kez_ms"] = kez;
    state.counters["minimal_ms"] = minimalMs;
    state.counters["ratio"] = kez / minimalMs;
    state.counters["pair_ratio"] = median(ratios);
    // The same window with a menu bar: the share of the fonts.
    state.counters["menu_ms"] = median(menuTimes);
    // The same widgets as kez-editor's, without the program: the floor.
    state.counters["widgets_ms"] = median(widgetTimes);
    state.counters["widgets_pair_ratio"] = median(widgetRatios);
}

void BM_StartupNewScript(benchmark::State& state)
{
    runSideBySide(state, kEditorNew);
}

void BM_StartupDemoScript(benchmark::State& state)
{
    runSideBySide(state, kEditorDemo);
}

// The 1,000,000-line script of make_script against a one-line script, each
// opened from the command line, side by side (goal: at most 1.5 times).
void BM_OpenMillionLines(benchmark::State& state)
{
    static const std::string dir = [] {
        char d[] = "/tmp/kez-bench-open-XXXXXX";
        return std::string(mkdtemp(d) ? d : "/tmp");
    }();
    const std::string big = dir + "/million.kez";
    const std::string small = dir + "/one-line.kez";
    {
        const std::string text = kez::bench::makeScript(1'000'000, 100);
        FILE* f = std::fopen(big.c_str(), "wb");
        FILE* g = std::fopen(small.c_str(), "wb");
        if (!f || !g || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fputs("(int n)", g) < 0) {
            state.SkipWithError("cannot write the scripts");
            return;
        }
        std::fclose(f);
        std::fclose(g);
    }
    const std::vector<std::string> openBig{KEZ_EDITOR_PATH, "--quit-after-show", big};
    const std::vector<std::string> openSmall{KEZ_EDITOR_PATH, "--quit-after-show", small};
    std::vector<double> bigTimes;
    std::vector<double> smallTimes;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double s = timeToFirstShow(openSmall);
        const double b = timeToFirstShow(openBig);
        if (s < 0 || b < 0) {
            state.SkipWithError("the editor did not show its window");
            return;
        }
        smallTimes.push_back(s);
        bigTimes.push_back(b);
        ratios.push_back(b / s);
        state.SetIterationTime(b / 1000.0);
    }
    state.counters["million_ms"] = median(bigTimes);
    state.counters["one_line_ms"] = median(smallTimes);
    state.counters["ratio"] = median(bigTimes) / median(smallTimes);
    state.counters["pair_ratio"] = median(ratios);
    std::remove(big.c_str());
    std::remove(small.c_str());
}

}  // namespace

BENCHMARK(BM_OpenMillionLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupNewScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartupDemoScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
