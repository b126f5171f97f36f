#pragma once
// The one entry point for noise: forwards at once to the registered listener (the
// antagonist); without one a noise is heard by nobody.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace game {

struct Noise {
    using Listener = std::function<void(engine::Vec3 position, float radius, const std::string& surfaceTag)>;
    static void AddNoise(engine::Vec3 position, float radius, const std::string& surfaceTag);
    static void SetListener(Listener listener);
};

}  // namespace game
