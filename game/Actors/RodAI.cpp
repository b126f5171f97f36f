/*
 * Keeps its object alive across scene loads, from Awake on.
 */
#include "Actors/RodAI.h"

#include "engine/core/World.h"

namespace game {

void RodAI::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodAI)
