/*
 * Keeps one listener slot per world, as a world service, and calls it synchronously from AddNoise.
 * The slot's Ref to the owner decides whether the callback may still run.
 */
#include "Actors/Noise.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Per world, so runs and tests never hear each other.
struct NoiseListenerSlot {
    engine::Ref<engine::Component> owner;
    Noise::Listener listener;
};

}  // namespace

void Noise::AddNoise(engine::Vec3 position, float radius, const std::string& surfaceTag) {
    engine::World* world = engine::World::CurrentOrNull();
    auto* slot = world ? world->FindService<NoiseListenerSlot>() : nullptr;
    // The owner is tested before the callback, which may have captured it.
    if (!slot || !slot->owner || !slot->listener) return;
    slot->listener(position, radius, surfaceTag);
}

void Noise::SetListener(engine::Component& owner, Listener listener) {
    auto& slot = engine::World::Current().Service<NoiseListenerSlot>();
    slot.owner = &owner;
    slot.listener = std::move(listener);
}

void Noise::ClearListener(const engine::Component& owner) {
    engine::World* world = engine::World::CurrentOrNull();
    auto* slot = world ? world->FindService<NoiseListenerSlot>() : nullptr;
    // An older owner clearing late must not remove the listener that replaced it.
    if (!slot || slot->owner.get() != &owner) return;
    slot->owner = nullptr;
    slot->listener = nullptr;
}

}  // namespace game
