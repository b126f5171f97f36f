/*
 * Forwards the start and end of an animated action to GameplayReport. The component passes itself
 * along, so the receiver can read which action it is and the data for either direction.
 */
#include "World/UseAnimationAction.h"

#include "Flow/GameplayReport.h"

namespace game {

void UseAnimationAction::OnStartAnimation() {
    GameplayReport::OnStartAnimationAction(*this);
}

void UseAnimationAction::OnEndAnimation() {
    GameplayReport::OnEndAnimationAction(*this);
}

// Describes the nested record, which serves both forwardAnimation and reverseAnimation, so a field
// added here appears in both.
void AnimationActionData::Describe(engine::RecordDescriber<AnimationActionData>& f) {
    f.field("parent", &AnimationActionData::parent);
    f.field("startPoint", &AnimationActionData::startPoint);
    f.field("endPoint", &AnimationActionData::endPoint);
    f.field("actionAnimation", &AnimationActionData::actionAnimation);
}

void UseAnimationAction::Describe(engine::TypeDescriber<UseAnimationAction>& f) {
    f.field("actionAnimationName", &UseAnimationAction::actionAnimationName);
    f.field("forwardAnimation", &UseAnimationAction::forwardAnimation);
    f.field("reverseAnimation", &UseAnimationAction::reverseAnimation);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UseAnimationAction)
