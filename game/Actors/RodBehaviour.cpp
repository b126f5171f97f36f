#include "Actors/RodBehaviour.h"

namespace game {

void RodBehaviour::Describe(engine::TypeDescriber<RodBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodBehaviour)
