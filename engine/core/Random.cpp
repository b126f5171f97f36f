/*
 * Expands one 64-bit seed into four state words and draws floats and integers from them through
 * NextU64, so the seed and the order of calls fix every result. StreamSeed mixes a run's seed with
 * a name, which gives differently named streams their own sequences.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix advances x on each call, so the four words differ even for seed 0. The state must
    // not be all zero, or NextU64 would return zero forever.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] mapped onto [0, 1]: both ends are reachable.
    uint32_t bits = static_cast<uint32_t>(NextU64() >> 40);
    // A float holds every integer up to 2^24 exactly, so neither conversion rounds.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, because max - min can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span, so each remainder is equally likely. For a span of 10,
    // UINT64_MAX % 10 is 5, and the top six values are drawn again.
    uint64_t v;
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(min + static_cast<int64_t>(v % span));
}

uint64_t Random::StreamSeed(uint64_t runSeed, std::string_view purpose) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the purpose, mixed with the seed
    for (char c : purpose) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    uint64_t x = runSeed ^ h;
    return SplitMix(x);
}

Random& Random::Stream(std::string_view purpose) { return World::Current().random(purpose); }

}  // namespace engine
