#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Keyframe::Describe(RecordDescriber<Keyframe>& f) {
    f.field("time", &Keyframe::time);
    f.field("value", &Keyframe::value);
    f.field("inTangent", &Keyframe::inTangent);
    f.field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(RecordDescriber<AnimationCurve>& f) { f.field("keys", &AnimationCurve::keys); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (!std::isfinite(t)) t = 0.f;
    // Keys need not be sorted in scene data; a linear scan serves the few keys a curve has.
    const Keyframe* first = &keys.front();
    const Keyframe* last = &keys.front();
    for (const auto& k : keys) {
        if (k.time < first->time) first = &k;
        if (k.time > last->time) last = &k;
    }
    if (t <= first->time) return first->value;
    if (t >= last->time) return last->value;
    // The segment [a, b] around t: a the latest key at or before t, b the earliest after.
    const Keyframe* a = first;
    const Keyframe* b = last;
    for (const auto& k : keys) {
        if (k.time <= t && k.time >= a->time) a = &k;
        if (k.time > t && k.time <= b->time) b = &k;
    }
    const float span = b->time - a->time;
    if (span <= 0.f) return b->value;
    const float s = (t - a->time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a->value + h10 * span * a->outTangent + h01 * b->value + h11 * span * b->inTangent;
}

}  // namespace engine
