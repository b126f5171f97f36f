/*
 * Looks up a value over time by binary search, which relies on the keys being sorted; code that
 * changes `keys` after construction must keep their order.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (std::isnan(t)) return keys.front().value;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // hi is the first key later than t; the clamps above ensure it has a predecessor. Keys (0, 10)
    // and (2, 20) at t = 0.5 give 10 + 10 * 0.25 = 12.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.f) return hi->value;
    return lo->value + (hi->value - lo->value) * ((t - lo->time) / span);
}

}  // namespace engine
