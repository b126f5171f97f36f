/*
 * Registers the motorbike component, whose type description adds no fields or methods.
 */
#include "World/MotorbikeController.h"

namespace game {

void MotorbikeController::Describe(engine::TypeDescriber<MotorbikeController>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MotorbikeController)
