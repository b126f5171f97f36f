// Level 3 at 1280 × 720 on the offscreen renderer (Mesa's software rasteriser here):
// the time to draw one frame beside the simulation's own time for the same frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace {

// A session that played its way into level 3 (NORMAL mode, HUD shown).
struct Level3 {
    std::unique_ptr<app::GameSession> session;
    bool ok = false;
    Level3() {
        const auto data = std::filesystem::temp_directory_path() / "nivalor-render-bench";
        std::filesystem::remove_all(data);
        app::RunOptions o;
        o.dataDir = data.string();
        o.echoLog = false;
        o.captureTrace = false;
        session = std::make_unique<app::GameSession>(o);
        const app::Script script = app::ParseScript(
            "pref int Age 30\n"
            "wait-until scene_loaded index=2 timeout 10\nwait 3.5\n"
            "click playsettings_clickopen\nclick playsettings_select_normalmode\nclick playsettings_clickplay\n"
            "wait-until scene_loaded index=3 timeout 10\nwait 3\n");
        std::string error;
        ok = session->Boot(script, &error) && session->Run(script, &error) == 0;
        if (!ok) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
};

Level3& Scene() {
    static Level3 level;
    return level;
}

std::unique_ptr<engine::render::Renderer> MakeRenderer() {
    engine::render::RendererOptions o;
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    std::string why;
    auto r = engine::render::Renderer::Create(o, &why);
    if (!r) std::fprintf(stderr, "render_bench: %s\n", why.c_str());
    return r;
}

void BM_Level3Render(benchmark::State& state) {
    Level3& level = Scene();
    auto r = MakeRenderer();
    if (!level.ok || !r) {
        state.SkipWithError("no level 3 or no renderer");
        return;
    }
    engine::World& world = level.session->world();
    std::vector<uint8_t> pixel;
    for (auto _ : state) {
        r->Render(world);
        benchmark::DoNotOptimize(r->ReadPixels(pixel));  // waits until the frame is really drawn
    }
    state.counters["ui_quads"] = r->stats().uiQuads;
    state.counters["mesh_batches"] = r->stats().meshBatches;
}
BENCHMARK(BM_Level3Render)->Unit(benchmark::kMillisecond);

void BM_Level3Simulate(benchmark::State& state) {
    Level3& level = Scene();
    if (!level.ok) {
        state.SkipWithError("no level 3");
        return;
    }
    engine::World& world = level.session->world();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_Level3Simulate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
