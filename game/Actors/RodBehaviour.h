#pragma once
// The antagonist. It holds its state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"

namespace game {

// The antagonist's states the rest of the game tests.
enum class RodState { PATROL = 0, FOLLOWING_PLAYER = 1, ATTACK = 2 };
NIVALOR_ENUM(RodState, PATROL, FOLLOWING_PLAYER, ATTACK)

class RodBehaviour : public engine::Component {
    NIVALOR_COMPONENT(RodBehaviour, engine::Component)
public:
    static inline engine::Ref<RodBehaviour> instance;
    RodState state = RodState::PATROL;
    static void Describe(engine::TypeDescriber<RodBehaviour>& f);
};

}  // namespace game
