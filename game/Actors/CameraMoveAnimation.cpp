/*
 * Chooses the animator's Walk or Idle state from the last speed and the animating flag, and passes
 * step sounds on to the player. A new speed must be stored before UpdateWalkState runs, since that
 * reads the stored value.
 */
#include "Actors/CameraMoveAnimation.h"

#include <cmath>

#include "Actors/PlayerController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void CameraMoveAnimation::Describe(engine::TypeDescriber<CameraMoveAnimation>& f) {
    f.instance(&CameraMoveAnimation::instance, engine::InstancePolicy::LatestWins);
    f.method("PlayStepSound", &CameraMoveAnimation::PlayStepSound);
    f.method("SetHiddenTrigger", &CameraMoveAnimation::SetHiddenTrigger);
}

void CameraMoveAnimation::Awake() {
    anim = GetComponent<engine::Animator>();
}

void CameraMoveAnimation::SetSpeedForAnimator(float s) {
    // The magnitude is kept, so walking backwards at -2 counts as 2 for the threshold and the step
    // sound, while the animator receives the signed value.
    lastSpeed = std::fabs(s);
    if (auto* a = anim.get()) a->SetFloat("Speed", s);
    UpdateWalkState();
}

void CameraMoveAnimation::SetAnimationState(bool state) {
    animating = state;
    if (auto* a = anim.get()) a->SetBool("animation", state);
    UpdateWalkState();
}

void CameraMoveAnimation::UpdateWalkState() {
    auto* a = anim.get();
    if (!a) return;
    const char* want = animating && lastSpeed > kWalkThreshold ? "Walk" : "Idle";
    // Play is called only on a change of state, so repeated speed updates do not request the
    // running state again.
    if (a->currentStateName() != want) a->Play(want);
}

void CameraMoveAnimation::PlayStepSound() {
    if (auto* player = PlayerController::instance.get()) player->PlayStepSoundBySurface(lastSpeed);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CameraMoveAnimation)
