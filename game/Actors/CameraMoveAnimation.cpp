#include "Actors/CameraMoveAnimation.h"

namespace game {

void CameraMoveAnimation::Describe(engine::TypeDescriber<CameraMoveAnimation>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CameraMoveAnimation)
