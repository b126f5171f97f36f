// Binding N save values of one module, at 1k, 10k and 100k values: at the top level and
// under one parent. Each binding checks that no other live value has its full label.
// The run ends with the ratio per tenfold size (1 is linear). Beside them, the same
// count of bare hash-map work (two lookups, one node and two inserts per value): its
// ratio is what the machine's caches alone add once the tables outgrow them, the floor
// for the bindings' ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ScalingReport.h"
#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace {

std::vector<std::string> Labels(int count) {
    std::vector<std::string> labels;
    labels.reserve(count);
    for (int i = 0; i < count; ++i) labels.push_back("value" + std::to_string(i));
    return labels;
}

void BM_BindTopLevel(benchmark::State& state) {
    const auto labels = Labels(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        liveops::LocalSaveData data("Bench");
        for (const std::string& label : labels) benchmark::DoNotOptimize(data.GetLocalData<int32_t>(label, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BindTopLevel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BindUnderParent(benchmark::State& state) {
    const auto labels = Labels(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        liveops::LocalSaveData data("Bench");
        auto parent = data.GetParentData("Progress");
        for (const std::string& label : labels)
            benchmark::DoNotOptimize(data.GetLocalData<int32_t>(label, 0, parent.get()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BindUnderParent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BareHashMaps(benchmark::State& state) {
    struct Node {
        std::string label, prefix, fullLabel;
        int32_t value = 0;
    };
    const auto labels = Labels(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::string, size_t> byLabel;
        std::unordered_map<std::string, std::weak_ptr<Node>> byFullLabel;
        std::vector<std::shared_ptr<Node>> nodes;
        for (const std::string& label : labels) {
            if (byLabel.find(label) != byLabel.end()) continue;
            std::string fullLabel = "Progress_" + label;
            if (byFullLabel.find(fullLabel) != byFullLabel.end()) continue;
            auto node = std::make_shared<Node>(Node{label, "Progress_", fullLabel});
            byLabel.emplace(label, nodes.size());
            byFullLabel.emplace(std::move(fullLabel), node);
            nodes.push_back(std::move(node));
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareHashMaps)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The module logs every top-level value it registers; the bench measures the binding.
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    engine::Log::SetEcho(false);
    return benchscale::Main(argc, argv);
}
