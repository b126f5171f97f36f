#pragma once
// The van's padlock, broken by a rifle shot: the shot makes the puzzle's action and the
// padlock is gone, also in every later load of the level.
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class TriggerVanPadlock : public engine::Component {
    NIVALOR_COMPONENT(TriggerVanPadlock, engine::Component)
public:
    static constexpr float kBreakNoiseRadius = 10.f;

    PuzleName triggerPuzleName = PuzleName::NONE;
    static void Describe(engine::TypeDescriber<TriggerVanPadlock>& f);
    void Start() override;
    void Break();

private:
    bool broken_ = false;
};

}  // namespace game
