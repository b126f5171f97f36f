#pragma once
// The fishing rod. It takes the two HUD actions.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class FishingRodBehaviour : public engine::Component {
    NIVALOR_COMPONENT(FishingRodBehaviour, engine::Component)
public:
    void FishingAction() {}
    void PlayerCatchInteraction() {}
    static void Describe(engine::TypeDescriber<FishingRodBehaviour>& f);
};

}  // namespace game
