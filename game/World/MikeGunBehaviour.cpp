/*
 * Registers the rifle component, whose type description adds no fields or methods.
 */
#include "World/MikeGunBehaviour.h"

namespace game {

void MikeGunBehaviour::Describe(engine::TypeDescriber<MikeGunBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MikeGunBehaviour)
