#include "Actors/RodBehaviour.h"

namespace game {

void RodBehaviour::Describe(engine::TypeDescriber<RodBehaviour>& f) {
    f.instance(&RodBehaviour::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodBehaviour)
