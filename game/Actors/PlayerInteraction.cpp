#include "Actors/PlayerInteraction.h"

namespace game {

void PlayerInteraction::Describe(engine::TypeDescriber<PlayerInteraction>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerInteraction)
