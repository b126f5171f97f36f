#pragma once
// The one entry point for noise: steps, doors, dropped items and breaking things call
// AddNoise, and the antagonist, which hears, registers itself as the listener. A noise
// is forwarded at once; with no listener (no antagonist in the scene, or it is gone) a
// noise goes nowhere. Noise makers never know who listens.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Component;
}

namespace game {

struct Noise {
    // position in world metres; radius in metres; surfaceTag the tag of what made it
    // (may be empty).
    using Listener = std::function<void(engine::Vec3 position, float radius, const std::string& surfaceTag)>;

    static void AddNoise(engine::Vec3 position, float radius, const std::string& surfaceTag);

    // The listener of the current world, held for as long as `owner` lives: once the
    // owner is destroyed noises go nowhere without a call to ClearListener. A newer
    // listener replaces an older one.
    static void SetListener(engine::Component& owner, Listener listener);
    // Removes the listener if `owner` registered it.
    static void ClearListener(const engine::Component& owner);
};

}  // namespace game
