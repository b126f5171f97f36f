#pragma once
// The antagonist's head collider: thrown and shot objects that strike it hit the antagonist.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class RodBehaviour;

class HeadBehaviour : public engine::Component {
    NIVALOR_COMPONENT(HeadBehaviour, engine::Component)
public:
    engine::Ref<RodBehaviour> rod;

    static void Describe(engine::TypeDescriber<HeadBehaviour>& f);
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
