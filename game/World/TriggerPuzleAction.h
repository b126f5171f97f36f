#pragma once
// A volume solved by one marked object entering it (its EventTriggerPuzleBehaviour names
// this trigger's puzzle); reports once, then switches itself off.
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class TriggerPuzleAction : public engine::Component {
    NIVALOR_COMPONENT(TriggerPuzleAction, engine::Component)
public:
    PuzleName triggerPuzleName = PuzleName::NONE;
    static void Describe(engine::TypeDescriber<TriggerPuzleAction>& f);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool reported_ = false;
};

}  // namespace game
