/*
 * Makes a puzzle action directly from an interaction, with no item needed. Initialize fills the
 * texts and icon data from the catalogue, and Interact either refuses with a message or reports
 * the action. The spot is then used up unless it allows repeats.
 */
#include "World/UsePuzleAction.h"

#include "Actors/PlayerController.h"
#include "Flow/GameplayReport.h"
#include "Flow/MessagesManager.h"
#include "engine/i18n/Localization.h"

namespace game {

void UsePuzleAction::Describe(engine::TypeDescriber<UsePuzleAction>& f) {
    f.field("interactableItemName", &UsePuzleAction::interactableItemName);
    f.field("nameKey", &UsePuzleAction::nameKey);
    f.field("interactionKey", &UsePuzleAction::interactionKey);
    f.field("tryInteractionKey", &UsePuzleAction::tryInteractionKey);
    f.field("actionName", &UsePuzleAction::actionName);
    f.field("canInteractMultipleTimes", &UsePuzleAction::canInteractMultipleTimes);
    f.field("canInteractWhileRodIsNear", &UsePuzleAction::canInteractWhileRodIsNear);
}

std::string UsePuzleAction::localizedName() const { return engine::Localization::Current().GetTranslation(nameKey); }
std::string UsePuzleAction::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}
std::string UsePuzleAction::localizedTryInteractionName() const {
    return engine::Localization::Current().GetTranslation(tryInteractionKey);
}

engine::AssetRef UsePuzleAction::iconSprite() const {
    return IconOf(data);
}

void UsePuzleAction::Initialize() {
    // A null record leaves data at its defaults.
    if (const auto* record = CopyCatalogueTerms(interactableItemName, nameKey, interactionKey, tryInteractionKey))
        data = *record;
    InteractableItem::Initialize();
}

void UsePuzleAction::Interact() {
    auto* player = PlayerController::instance.get();
    // With canInteractWhileRodIsNear false and the player aware of being followed, the message
    // shows for 8 s, nothing is reported and the spot stays available. Without a player the
    // refusal can't apply, so the action goes ahead.
    if (!canInteractWhileRodIsNear && player && player->knowFollowedByEnemie) {
        if (auto* messages = MessagesManager::instance.get())
            messages->ShowLocalizedMessage("message_rodnear", kRodNearMessageSeconds);
    } else {
        GameplayReport::OnMakePuzleAction(actionName, true);
        if (!canInteractMultipleTimes) interactionAvailable = false;
    }
    // The base interaction runs in both cases, also after a refusal.
    InteractableItem::Interact();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UsePuzleAction)
