#pragma once
// The antagonist rig's root: it only survives scene loads.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class RodAI : public engine::Component {
    NIVALOR_COMPONENT(RodAI, engine::Component)
public:
    static void Describe(engine::TypeDescriber<RodAI>&) {}
    void Awake() override;
};

}  // namespace game
