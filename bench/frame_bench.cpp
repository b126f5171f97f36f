// One headless frame with 10,000 active components that each have an Update, beside a
// plain loop of virtual calls over the same components. The "ns_per_component"
// counters compare the two (the bar: the frame within 2x of the plain loop).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

constexpr int kComponents = 10000;

class Spinner : public engine::Component {
public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

// Nanoseconds per component update: elapsed time / (iterations x components).
benchmark::Counter PerComponent() {
    return benchmark::Counter(kComponents * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<engine::Component*> MakeSpinners(engine::World& world) {
    std::vector<engine::Component*> out;
    for (int i = 0; i < kComponents; ++i) out.push_back(&world.CreateGameObject("spinner").AddComponent<Spinner>());
    world.Step();  // the start pass
    return out;
}

void BM_WorldFrame(benchmark::State& state) {
    engine::World world;
    MakeSpinners(world);
    for (auto _ : state) world.Step();
    state.counters["ns_per_component"] = PerComponent();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Component*> spinners = MakeSpinners(world);
    for (auto _ : state) {
        for (engine::Component* c : spinners) c->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] = PerComponent();
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
