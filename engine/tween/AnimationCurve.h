#pragma once
// A curve of keyframes (time, value, tangents) evaluated by cubic Hermite segments, used
// as a custom ease: a tween with a curve maps linear progress t in [0, 1] to curve(t).
// Scene data: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}.
// Keys are kept sorted by time; before the first key the curve holds the first value,
// after the last the last value. An empty curve is the identity (linear progress).
#include <vector>

#include "engine/reflect/Describe.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    static void Describe(RecordDescriber<Keyframe>& f);
};

struct AnimationCurve {
    std::vector<Keyframe> keys;

    static void Describe(RecordDescriber<AnimationCurve>& f);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    float Evaluate(float t) const;
    bool empty() const { return keys.empty(); }
};

}  // namespace engine
