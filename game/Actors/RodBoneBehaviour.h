#pragma once
// A collider of the antagonist's ragdoll bones: a fast motorbike hurts, an electric shot hits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class RodBehaviour;

class RodBoneBehaviour : public engine::Component {
    NIVALOR_COMPONENT(RodBoneBehaviour, engine::Component)
public:
    // Above this speed (metres per second) a ridden motorbike that strikes a bone hurts.
    static constexpr float kHurtingMotorbikeSpeed = 6.f;

    engine::Ref<RodBehaviour> rod;

    static void Describe(engine::TypeDescriber<RodBoneBehaviour>& f);
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
