#include "Actors/PlayerInteraction.h"

namespace game {

void PlayerInteraction::Describe(engine::TypeDescriber<PlayerInteraction>& f) {
    f.instance(&PlayerInteraction::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerInteraction)
