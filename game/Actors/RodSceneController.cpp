#include "Actors/RodSceneController.h"

namespace game {

void RodSceneController::Describe(engine::TypeDescriber<RodSceneController>& f) {
    f.instance(&RodSceneController::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodSceneController)
