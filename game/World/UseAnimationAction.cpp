#include "World/UseAnimationAction.h"

#include "Flow/GamePlayController.h"

namespace game {

void UseAnimationAction::OnStartAnimation() {
    if (auto* level = GamePlayController::instance.get()) level->OnStartAnimationAction(*this);
}

void UseAnimationAction::OnEndAnimation() {
    if (auto* level = GamePlayController::instance.get()) level->OnEndAnimationAction(*this);
}

void UseAnimationAction::Describe(engine::TypeDescriber<UseAnimationAction>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UseAnimationAction)
