// The sandart executable as a user starts it, timed whole: from the process start to its exit,
// with the dynamic linker, the static registrations and the libraries mapped, and the peak
// resident set the kernel reports for it (ru_maxrss).
//
// BM_Help                 `sandart --help`: "ms" per start; the goal is 5 ms or less.
// BM_HeadlessLevels       `sandart --headless --autoplay --levels 25` on fresh player data:
//                         "ms" per run (goal 80 ms or less) and "peak_rss_mb" (goal 20 MB).
// BM_WindowAutoplay       a window under the display in DISPLAY for 20 s of autoplay (1200
//                         frames at 60 per second): "peak_rss_mb", goal 40 MB or less. Skipped
//                         without a display (e.g. `Xvfb :99 & DISPLAY=:99 ProcessBench`).
// Each run's output goes to /dev/null; a run that fails stops the benchmark with its status.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Exit {
    int status = -1;     // the exit status, or -1 when it could not run or was killed
    double seconds = 0;  // wall time from the spawn to the exit
    double peakMb = 0;   // its peak resident set
};

Exit RunSandart(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {SANDART_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Exit exit;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return exit;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return exit;
    exit.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    exit.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    return exit;
}

std::filesystem::path FreshDataDir() {
    std::random_device device;
    return std::filesystem::temp_directory_path() / ("sandart-pbench-" + std::to_string(device()));
}

// Runs `arguments` once per iteration (with a fresh data folder when `freshData`), timing only
// the process, and sets the figures with their goals.
void Measure(benchmark::State& state, std::vector<std::string> arguments, bool freshData, double goalMs,
             double goalMb) {
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> run = arguments;
        const std::filesystem::path dataDir = FreshDataDir();
        if (freshData) run.insert(run.end(), {"--data-dir", dataDir.string()});
        state.ResumeTiming();
        const Exit exit = RunSandart(run);
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        state.SetIterationTime(exit.seconds);
        if (exit.status != 0) {
            state.SkipWithError(("sandart ended with status " + std::to_string(exit.status)).c_str());
            state.ResumeTiming();
            break;
        }
        if (exit.peakMb > peakMb) peakMb = exit.peakMb;
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = peakMb;
    if (goalMs > 0) state.counters["goal_ms"] = goalMs;
    if (goalMb > 0) state.counters["goal_rss_mb"] = goalMb;
}

void BM_Help(benchmark::State& state) { Measure(state, {"--help"}, false, 5.0, 0.0); }
BENCHMARK(BM_Help)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessLevels(benchmark::State& state) {
    Measure(state, {"--headless", "--autoplay", "--levels", "25", "--seed", "1"}, true, 80.0, 20.0);
}
BENCHMARK(BM_HeadlessLevels)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WindowAutoplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: start one (Xvfb :99 &) and set DISPLAY");
        return;
    }
    Measure(state, {"--autoplay", "--frames", "1200", "--seed", "1"}, true, 0.0, 40.0);
}
BENCHMARK(BM_WindowAutoplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace
