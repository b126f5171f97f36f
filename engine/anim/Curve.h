#pragma once
// A curve of keys (time, value) read by linear interpolation between neighbouring keys and
// clamped outside them: before the first key it reads the first value, after the last the
// last. An empty curve reads 0. Keys are in time order (the constructor sorts them; scene
// data lists them in order).
#include <vector>

#include "engine/reflect/Describe.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    static void Describe(RecordDescriber<Keyframe>& f) {
        f.field("time", &Keyframe::time);
        f.field("value", &Keyframe::value);
    }
};

struct Curve {
    std::vector<Keyframe> keys;

    Curve() = default;
    explicit Curve(std::vector<Keyframe> k);
    static Curve Constant(float value) { return Curve({{0.f, value}}); }
    static Curve Linear(float t0, float v0, float t1, float v1) { return Curve({{t0, v0}, {t1, v1}}); }

    float Evaluate(float t) const;
    static void Describe(RecordDescriber<Curve>& f) { f.field("keys", &Curve::keys); }
};

}  // namespace engine
