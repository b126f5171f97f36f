#pragma once
// The antagonist. This first form has its state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

// The antagonist's states the rest of the game tests (the full machine comes with it).
enum class RodState { PATROL = 0, FOLLOWING_PLAYER = 1, ATTACK = 2 };
NIVALOR_ENUM(RodState, PATROL, FOLLOWING_PLAYER, ATTACK)

class RodBehaviour : public engine::Component {
    NIVALOR_COMPONENT(RodBehaviour, engine::Component)
public:
    static inline engine::Ref<RodBehaviour> instance;
    RodState state = RodState::PATROL;
    // What the player reads of the antagonist (its sight and the catch record).
    bool canSeePlayer = false;
    bool ghost = false;
    bool sawPlayerHiding = false;
    bool trappedPlayerOnBarrio = false;
    engine::TransformRef eyes;
    bool PlayerInFOV() const { return false; }
    void OnSawPlayerHidding() { sawPlayerHiding = true; }
    static void Describe(engine::TypeDescriber<RodBehaviour>& f);
};

}  // namespace game
