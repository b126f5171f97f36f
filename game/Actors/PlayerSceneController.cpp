#include "Actors/PlayerSceneController.h"

namespace game {

void PlayerSceneController::Describe(engine::TypeDescriber<PlayerSceneController>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerSceneController)
