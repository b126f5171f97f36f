#include "Actors/Noise.h"

namespace game {

namespace {
Noise::Listener& Slot() {
    static Noise::Listener listener;
    return listener;
}
}  // namespace

void Noise::AddNoise(engine::Vec3 position, float radius, const std::string& surfaceTag) {
    if (auto& l = Slot()) l(position, radius, surfaceTag);
}

void Noise::SetListener(Listener listener) { Slot() = std::move(listener); }

}  // namespace game
