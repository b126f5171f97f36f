// Reading a binary save whose one parent holds N values: the read must grow linearly
// with N (a record of 60,000 values once took seconds).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

namespace {

// The bytes of such a record, in the first version of the binary form (still read).
std::string WideRecord(uint32_t values) {
    std::string out = std::string("NVSD") + '\x01';
    auto u8 = [&](uint8_t v) { out.push_back(static_cast<char>(v)); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto text = [&](const std::string& t) {
        u32(static_cast<uint32_t>(t.size()));
        out += t;
    };
    auto node = [&](uint8_t kind, const std::string& label) {
        u8(kind);
        text(label);
        text("");
        text(label);
    };
    text("Wide");
    u32(values + 1);
    node(1, "parent");
    u32(values);
    for (uint32_t i = 0; i < values; ++i) u32(i + 1);
    for (uint32_t i = 0; i < values; ++i) {
        node(2, "v" + std::to_string(i));
        u32(i);
        u8(0);
    }
    u32(1);
    u32(0);
    u32(values);
    for (uint32_t i = 0; i < values; ++i) u32(i + 1);
    for (int list = 0; list < 4; ++list) u32(0);
    u32(0);
    return out;
}

void BM_ReadWideBinaryRecord(benchmark::State& state) {
    const std::string bytes = WideRecord(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        liveops::BinaryRead read = liveops::RecordFromBinary(bytes);
        if (!read) {
            state.SkipWithError(read.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.record);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWideBinaryRecord)->RangeMultiplier(4)->Range(1000, 64000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
