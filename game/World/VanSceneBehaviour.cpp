/*
 * Registers a van component that describes no fields.
 */
#include "World/VanSceneBehaviour.h"

namespace game {

void VanSceneBehaviour::Describe(engine::TypeDescriber<VanSceneBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::VanSceneBehaviour)
