#include "Actors/PlayerSceneController.h"

namespace game {

void PlayerSceneController::Describe(engine::TypeDescriber<PlayerSceneController>& f) {
    f.instance(&PlayerSceneController::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerSceneController)
