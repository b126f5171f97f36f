#pragma once
// The player's death ragdoll. It settles at once and reports the final death.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class PlayerRagDoll : public engine::Component {
    NIVALOR_COMPONENT(PlayerRagDoll, engine::Component)
public:
    enum class DeathType { GENERAL = 0 };
    static constexpr float kSettleSeconds = 1.f;  // until the body lies still
    void OnDie(DeathType type);
    static void Describe(engine::TypeDescriber<PlayerRagDoll>& f);
};

}  // namespace game
