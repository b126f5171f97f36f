/*
 * Puts a chair check in front of the ordinary door interaction. Interact either shows the blocked
 * message or hands over to Door::Interact, never both.
 */
#include "World/EmergencyDoor.h"

#include "Flow/MessagesManager.h"
#include "World/DoorChairBehaviour.h"
#include "engine/core/GameObject.h"

namespace game {

void EmergencyDoor::Describe(engine::TypeDescriber<EmergencyDoor>& f) {
    f.field("doorChairBehaviour", &EmergencyDoor::doorChairBehaviour);
    f.field("blockedMessage", &EmergencyDoor::blockedMessage);
}

void EmergencyDoor::Interact() {
    auto* chair = doorChairBehaviour.get();
    // A missing, inactive or no longer interactable chair does not block. A blocking chair stops
    // the interaction even when there is no MessagesManager to say so.
    if (chair && chair->gameObject().activeInHierarchy() && chair->interactionAvailable) {
        if (auto* messages = MessagesManager::instance.get())
            messages->ShowLocalizedMessage(blockedMessage, kBlockedMessageSeconds);
        return;
    }
    Door::Interact();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::EmergencyDoor)
