/*
 * Registers the component; its refill count is not a described field.
 */
#include "World/GoldenGunBehaviour.h"

namespace game {

void GoldenGunBehaviour::Describe(engine::TypeDescriber<GoldenGunBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GoldenGunBehaviour)
