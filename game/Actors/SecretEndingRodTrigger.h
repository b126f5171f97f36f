#pragma once
// A trigger volume of the secret ending: the player walking into it is caught.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class SecretEndingRodTrigger : public engine::Component {
    NIVALOR_COMPONENT(SecretEndingRodTrigger, engine::Component)
public:
    static void Describe(engine::TypeDescriber<SecretEndingRodTrigger>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
