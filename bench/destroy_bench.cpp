// Destroying N objects in one frame, at 1k, 10k and 100k objects: each with a component
// that has an Update (so it sits in the frame's update list), half of them roots and half
// children of the roots. The run ends with the ratio per tenfold size (1 is linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ScalingReport.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_DestroyObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<engine::World>();
        engine::World& world = *owned;
        std::vector<engine::GameObject*> roots;
        for (int i = 0; i < count / 2; ++i) {
            auto& root = world.CreateGameObject("root");
            root.AddComponent<Ticker>();
            auto& child = world.CreateGameObject("child");
            child.AddComponent<Ticker>();
            child.transform().SetParent(&root.transform());
            roots.push_back(&root);
        }
        world.Step();  // the start pass
        state.ResumeTiming();
        for (engine::GameObject* g : roots) world.Destroy(*g);
        world.Step();  // the destroy pass
        state.PauseTiming();
        benchmark::DoNotOptimize(world.FindFirst<Ticker>());
        owned.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchscale::Main(argc, argv); }
