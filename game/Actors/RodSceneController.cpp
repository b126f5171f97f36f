#include "Actors/RodSceneController.h"

namespace game {

void RodSceneController::Describe(engine::TypeDescriber<RodSceneController>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodSceneController)
