#include "Actors/CameraMoveAnimation.h"

namespace game {

void CameraMoveAnimation::Describe(engine::TypeDescriber<CameraMoveAnimation>& f) {
    f.instance(&CameraMoveAnimation::instance, engine::InstancePolicy::LatestWins);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CameraMoveAnimation)
