/*
 * Reports a puzzle action when an object carrying a matching marker enters the trigger. The marker
 * is looked up on the entering collider's own object, and reported_ blocks repeats.
 */
#include "World/TriggerPuzleAction.h"

#include "Flow/GameplayReport.h"
#include "World/EventTriggerPuzleBehaviour.h"
#include "World/TriggerPressButtonAction.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerPuzleAction::Describe(engine::TypeDescriber<TriggerPuzleAction>& f) {
    f.field("triggerPuzleName", &TriggerPuzleAction::triggerPuzleName);
}

void TriggerPuzleAction::OnTriggerEnter(engine::Collider& other) {
    if (reported_) return;
    auto* marker = other.gameObject().GetComponent<EventTriggerPuzleBehaviour>();
    // A marker for another puzzle is ignored and leaves the trigger armed.
    if (!marker || marker->puzle != triggerPuzleName) return;
    reported_ = true;
    GameplayReport::OnMakePuzleAction(triggerPuzleName, true);
    DisableOwnCollider(*this);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TriggerPuzleAction)
