/*
 * Swaps a standing chair for a fallen one when used, frees the door it blocked and gives the
 * fallen body a push. The door's state and the navigation cut are changed before the push, so they
 * do not depend on the fallen chair having a body, or existing at all.
 */
#include "World/DoorChairBehaviour.h"

#include "Actors/PlayerController.h"
#include "World/EmergencyDoor.h"
#include "World/InteractableItemsManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void DoorChairBehaviour::Describe(engine::TypeDescriber<DoorChairBehaviour>& f) {
    f.field("itemName", &DoorChairBehaviour::itemName);
    f.field("closed_chair", &DoorChairBehaviour::closed_chair);
    f.field("opened_chair", &DoorChairBehaviour::opened_chair);
    f.field("door", &DoorChairBehaviour::door);
}

void DoorChairBehaviour::Initialize() {
    InteractableItem::Initialize();
    navMeshCut = gameObject().name();
    if (auto* catalogue = InteractableItemsManager::instance.get())
        if (const auto* record = catalogue->GetInteractableItemData(itemName)) {
            data = *record;
            nameKey = record->nameKey;
            interactionKey = record->interactionKey;
        }
}

std::string DoorChairBehaviour::localizedName() const { return engine::Localization::Current().GetTranslation(nameKey); }
std::string DoorChairBehaviour::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}

void DoorChairBehaviour::Interact() {
    auto* fallen = closed_chair.get();
    if (fallen) fallen->gameObject().SetActive(true);
    if (auto* standing = opened_chair.get()) standing->gameObject().SetActive(false);
    // Requests the state directly, because a blocked container answers an interaction only with
    // its sound; the leaf itself does not move.
    if (auto* d = door.get()) d->state.Request(ContainerState::CLOSED);
    // One use only: nothing here makes the chair available again.
    interactionAvailable = false;
    ContainerBehaviour::SwitchCut(navMeshCut, false);
    if (!fallen) return;
    if (auto* body = fallen->gameObject().GetComponent<engine::Rigidbody>()) {
        // Has to come before the forces: a kinematic body does not react to them.
        body->isKinematic = false;
        const auto* player = PlayerController::instance.get();
        // Pushes the way the player faces, or along the chair's own forward when there is no
        // player.
        const engine::Vec3 forward = player ? player->transform().forward() : fallen->forward();
        body->AddForce(forward * kPushImpulse, engine::ForceMode::Impulse);
        body->AddTorque({0.f, 0.f, kPushImpulse}, engine::ForceMode::Impulse);
    }
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt("push_chair", fallen->gameObject());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::DoorChairBehaviour)
