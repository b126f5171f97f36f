/*
 * Registers the travel van and publishes the latest one as the shared instance.
 */
#include "World/VanTravelController.h"

namespace game {

void VanTravelController::Describe(engine::TypeDescriber<VanTravelController>& f) {
    f.instance(&VanTravelController::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::VanTravelController)
