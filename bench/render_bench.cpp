// Level 3 at 1280 × 720 on the offscreen renderer (Mesa's software rasteriser here):
// the time to draw one frame beside the simulation's own time for the same frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

// Every allocation of this program is counted, so the benchmark can say how many one
// drawn frame makes once the scene has been drawn before (the bar: none).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc and free behind new and delete
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 3; ++i) r->Render(world);  // the first frames make the label pictures
    benchmark::DoNotOptimize(r->ReadPixels(pixels));
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        r->Render(world);
        allocations += gAllocations.load() - before;
        // Reading the frame back waits until it is really drawn (not counted above).
        benchmark::DoNotOptimize(r->ReadPixels(pixels));
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                            benchmark::Counter::kAvgIterations);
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
BENCHMARK(BM_Level3Simulate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
