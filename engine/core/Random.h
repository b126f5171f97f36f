#pragma once
// Seeded pseudo-random stream (xoshiro256**), with the game's range conventions:
// float ranges include both ends, integer ranges exclude the top.
// Not for keys or ids: those come from the secure random source.
#include <cstdint>
#include <string_view>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Uniform in [0, 1] (both ends reachable).
    float Value();
    // Uniform in [min, max], both ends included; min > max is swapped.
    float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    int Range(int min, int max);

    // Seed of the stream named `purpose` in a run seeded with `runSeed`.
    static uint64_t StreamSeed(uint64_t runSeed, std::string_view purpose);

    // The current world's stream for `purpose`.
    static Random& Stream(std::string_view purpose);

private:
    uint64_t s_[4];
};

}  // namespace engine
