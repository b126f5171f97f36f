#include "World/UseAnimationAction.h"

#include "Flow/GameplayReport.h"

namespace game {

void UseAnimationAction::OnStartAnimation() {
    GameplayReport::OnStartAnimationAction(*this);
}

void UseAnimationAction::OnEndAnimation() {
    GameplayReport::OnEndAnimationAction(*this);
}

void UseAnimationAction::Describe(engine::TypeDescriber<UseAnimationAction>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UseAnimationAction)
