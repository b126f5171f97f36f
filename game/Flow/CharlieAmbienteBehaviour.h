#pragma once
// Charlie's shooting, heard while the player is near his spot.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class CharlieAmbienteBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CharlieAmbienteBehaviour, engine::Component)
public:
    static constexpr const char* kSound = "charlie_shooting";
    static void Describe(engine::TypeDescriber<CharlieAmbienteBehaviour>& f);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
