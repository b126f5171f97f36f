/*
 * Reports a puzzle action when the object is picked up, then removes the object from the scene.
 * Its name and interaction texts come from the puzzle item records of the catalogue, not from the
 * interactable item ones. Initialize has to run before those texts are asked for, or the scene's
 * own keys are used.
 */
#include "World/UsePuzleActionWeapon.h"

#include "Flow/GameplayReport.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemData.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"

namespace game {

void UsePuzleActionWeapon::Describe(engine::TypeDescriber<UsePuzleActionWeapon>& f) {
    f.field("interactableItemName", &UsePuzleActionWeapon::interactableItemName);
    f.field("nameKey", &UsePuzleActionWeapon::nameKey);
    f.field("interactionKey", &UsePuzleActionWeapon::interactionKey);
    f.field("tryInteractionKey", &UsePuzleActionWeapon::tryInteractionKey);
    f.field("actionName", &UsePuzleActionWeapon::actionName);
    f.field("charlie", &UsePuzleActionWeapon::charlie);
}

std::string UsePuzleActionWeapon::localizedName() const {
    return engine::Localization::Current().GetTranslation(nameKey);
}
std::string UsePuzleActionWeapon::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}
std::string UsePuzleActionWeapon::localizedTryInteractionName() const {
    return engine::Localization::Current().GetTranslation(tryInteractionKey);
}

void UsePuzleActionWeapon::Initialize() {
    if (auto* catalogue = InteractableItemsManager::instance.get()) {
        // Only two keys are taken from the record; tryInteractionKey keeps its scene value. With
        // no record all three do.
        if (const auto* record = catalogue->GetPuzleItemData(interactableItemName)) {
            nameKey = record->nameKey;
            interactionKey = record->interactionKey;
        }
    }
    InteractableItem::Initialize();
}

void UsePuzleActionWeapon::Interact() {
    GameplayReport::OnMakePuzleAction(actionName, true);
    interactionAvailable = false;
    // The object is already inactive when the base interaction below runs, so that call must not
    // depend on it being active.
    gameObject().SetActive(false);
    InteractableItem::Interact();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UsePuzleActionWeapon)
