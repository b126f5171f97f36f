// Boot to the loaded menu, headless: wall time per boot and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>

#include "app/GameSession.h"
#include "engine/core/World.h"

namespace {

// Times a session from its construction until the scene with build index 2 is loaded, stepping the
// world by hand. The data directory is deleted with the timer paused, so no boot finds files an
// earlier one left there. Destroying the session at the end of the loop body is timed too.
void BM_BootToMenu(benchmark::State& state) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("nivalor-bench-" + std::to_string(rd()));
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        app::RunOptions options;
        options.dataDir = dir.string();
        options.echoLog = false;
        state.ResumeTiming();
        app::GameSession session(options);
        std::string error;
        if (!session.Boot({}, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto& w = session.world();
        while (!(w.loadedScene() && w.loadedScene()->buildIndex() == 2)) w.Step();
        frames = w.time().frameCount;
    }
    std::filesystem::remove_all(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames_to_menu"] = static_cast<double>(frames);
    // The peak is the whole process's, across all the boots; Linux gives it in KiB, so 204800
    // becomes 200.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BootToMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
