#pragma once
// The head bob. Its animator walks while the bob is on and the forward input is not zero;
// the step events of the walk state call PlayStepSound, so steps follow the input.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class Animator;
}

namespace game {

class CameraMoveAnimation : public engine::Component {
    NIVALOR_COMPONENT(CameraMoveAnimation, engine::Component)
public:
    static inline engine::Ref<CameraMoveAnimation> instance;
    static constexpr float kWalkThreshold = 0.05f;  // |speed| below this is standing still

    engine::Ref<engine::Animator> anim;
    float lastSpeed = 0.f;
    bool animating = true;

    void Awake() override;
    // Forward input curve value of this frame (animator float "Speed").
    void SetSpeedForAnimator(float s);
    // Bob on or off (animator bool "animation").
    void SetAnimationState(bool state);
    // Step event of the walk clips.
    void PlayStepSound();
    void SetHiddenTrigger() {}
    static void Describe(engine::TypeDescriber<CameraMoveAnimation>& f);

private:
    void UpdateWalkState();
};

}  // namespace game
