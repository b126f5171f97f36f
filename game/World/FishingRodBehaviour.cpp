/*
 * Registers the component; it has no fields to describe.
 */
#include "World/FishingRodBehaviour.h"

namespace game {

void FishingRodBehaviour::Describe(engine::TypeDescriber<FishingRodBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::FishingRodBehaviour)
