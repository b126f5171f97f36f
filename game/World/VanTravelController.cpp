#include "World/VanTravelController.h"

namespace game {

void VanTravelController::Describe(engine::TypeDescriber<VanTravelController>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::VanTravelController)
