// Binding N save values of one module, at 1k, 10k and 100k values: at the top level and
// under one parent. Each binding checks that no other live value has its full label.
// The run ends with the ratio per tenfold size (1 is linear).
#include <benchmark/benchmark.h>

#include <string>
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

}  // namespace

int main(int argc, char** argv) {
    // The module logs every top-level value it registers; the bench measures the binding.
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    engine::Log::SetEcho(false);
    return benchscale::Main(argc, argv);
}
