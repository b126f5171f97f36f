#pragma once
// A button pressed by a thrown stone or tennis ball: the first touch makes the puzzle's
// action, then the trigger switches itself off.
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class TriggerPressButtonAction : public engine::Component {
    NIVALOR_COMPONENT(TriggerPressButtonAction, engine::Component)
public:
    PuzleName triggerPuzleName = PuzleName::NONE;
    static void Describe(engine::TypeDescriber<TriggerPressButtonAction>& f);
    void OnTriggerEnter(engine::Collider& other) override { Touched(other); }
    void OnTriggerStay(engine::Collider& other) override { Touched(other); }

private:
    bool reported_ = false;
    void Touched(engine::Collider& other);
};

// Switches off the trigger collider of `owner` after its one report.
void DisableOwnCollider(engine::Component& owner);

}  // namespace game
