/*
 * Reports a puzzle action once, when an object tagged as a stone or tennis ball touches the
 * trigger. Enter and stay events both lead to Touched, where reported_ lets only the first valid
 * touch through. Other objects leave the trigger armed.
 */
#include "World/TriggerPressButtonAction.h"

#include "Flow/GameplayReport.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void DisableOwnCollider(engine::Component& owner) {
    // An owner without a collider is left as it is.
    if (auto* collider = owner.gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void TriggerPressButtonAction::Describe(engine::TypeDescriber<TriggerPressButtonAction>& f) {
    f.field("triggerPuzleName", &TriggerPressButtonAction::triggerPuzleName);
}

void TriggerPressButtonAction::Touched(engine::Collider& other) {
    if (reported_) return;
    const auto& go = other.gameObject();
    if (!go.CompareTag("Piedra") && !go.CompareTag("BolaTenis")) return;
    // Set before the report: the level may react by moving more stones into the trigger.
    reported_ = true;
    GameplayReport::OnMakePuzleAction(triggerPuzleName, true);
    DisableOwnCollider(*this);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TriggerPressButtonAction)
