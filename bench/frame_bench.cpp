// One headless frame with 10,000 active components that each have an Update, beside a
// plain loop of virtual calls over the same number of objects. The report's
// "ns_per_component" counters compare the two.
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

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

void BM_WorldFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) world.CreateGameObject("spinner").AddComponent<Spinner>();
    world.Step();  // start pass
    for (auto _ : state) world.Step();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(kComponents) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_component"] = state.counters["ns_per_component"] * 1e9;
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(kComponents) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_component"] = state.counters["ns_per_component"] * 1e9;
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
