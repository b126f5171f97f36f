// The busiest level headless: the neighbourhood with the antagonist thinking and
// walking its zones on the navigation mesh, the physics world, and the player walking
// in circles in the front garden, every frame the game runs. The counter
// "game_s_per_wall_s" is game seconds per wall-clock second; the bar is 500.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>

#include "Actors/RodBehaviour.h"
#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60.0;

void BM_BusiestLevel(benchmark::State& state) {
    std::random_device rd;
    const auto dir = fs::temp_directory_path() / ("nivalor-bench-" + std::to_string(rd()));
    app::RunOptions options;
    options.dataDir = dir.string();
    options.echoLog = false;
    options.captureTrace = false;
    options.seed = 7;
    {
        app::GameSession session(options);
        std::string error;
        if (!session.Boot(app::ParseScript("pref int Age 18\npref int tutorial_enabled 0\n"), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A new NORMAL run; the player steps into the front garden, which starts the antagonist.
        const app::Script toLevel = app::ParseScript(
            "wait-until scene_loaded index=2 timeout 10\nwait 3.5\nclick playsettings_clickopen\n"
            "click playsettings_select_normalmode\nclick playsettings_clickplay\n"
            "wait-until scene_loaded index=3 timeout 10\nwait-until ui key=pause_clickbutton shown=true timeout 15\n"
            "wait 0.5\njoystick 0 1 0.6\nwait-until state component=RodBehaviour value=RANDOM_WAY timeout 30\n");
        if (session.Run(toLevel, &error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto& world = session.world();
        auto& input = world.Service<engine::VirtualInput>();
        auto* rod = game::RodBehaviour::instance.get();
        if (!rod || !rod->gameObject().activeInHierarchy()) {
            state.SkipWithError("the antagonist did not start");
            return;
        }
        int64_t frames = 0;
        double phase = 0;
        for (auto _ : state) {
            // The player walks a slow circle: forward with a turning sideways push.
            phase += kDt * 0.5;
            input.SetJoystick(static_cast<float>(std::sin(phase)), 1.f);
            world.Step();
            ++frames;
        }
        input.SetJoystick(0.f, 0.f);
        state.counters["game_s_per_wall_s"] =
            benchmark::Counter(kDt, benchmark::Counter::kIsIterationInvariantRate);
        state.counters["us_per_frame"] =
            benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["rod_active"] = rod->gameObject().activeInHierarchy() ? 1 : 0;
        (void)frames;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BusiestLevel)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
