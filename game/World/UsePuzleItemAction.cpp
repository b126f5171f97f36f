/*
 * Lets a spot be used only with one given item in the player's hand. Interact runs the base
 * interaction and then the virtual InteractAction, which by default checks the hand, reports the
 * puzzle and closes the spot, or shows the try message. CompleteInteract finishes the spot without
 * the item by lending it to the player for the length of one Interact call. Both ways therefore
 * pass the same check on the player's currentItem and carryingItem.
 */
#include "World/UsePuzleItemAction.h"

#include "Actors/PlayerController.h"
#include "Flow/GameplayReport.h"
#include "Flow/MessagesManager.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Enum.h"

namespace game {

namespace {
// The flag and the reference must agree: a currentItem left set while carryingItem is false does
// not count as held.
bool HoldsItem(PuzleItemName name) {
    auto* player = PlayerController::instance.get();
    if (!player || !player->carryingItem) return false;
    auto* item = player->currentItem.get();
    return item && item->itemName == name;
}
std::string Translate(const std::string& term) { return engine::Localization::Current().GetTranslation(term); }
}  // namespace

void UsePuzleItemAction::Describe(engine::TypeDescriber<UsePuzleItemAction>& f) {
    f.field("interactableItemName", &UsePuzleItemAction::interactableItemName);
    f.field("nameKey", &UsePuzleItemAction::nameKey);
    f.field("interactionKey", &UsePuzleItemAction::interactionKey);
    f.field("tryInteractionKey", &UsePuzleItemAction::tryInteractionKey);
    f.field("tryInteractionMessage", &UsePuzleItemAction::tryInteractionMessage);
    f.field("useItemName", &UsePuzleItemAction::useItemName);
    f.field("actionName", &UsePuzleItemAction::actionName);
    f.field("disableColliderOnUsed", &UsePuzleItemAction::disableColliderOnUsed);
}

std::string UsePuzleItemAction::localizedName() const { return Translate(nameKey); }
std::string UsePuzleItemAction::localizedInteractionName() const { return Translate(interactionKey); }
std::string UsePuzleItemAction::localizedTryInteractionName() const { return Translate(tryInteractionKey); }
std::string UsePuzleItemAction::tryInteractionLocalizedMessage() const { return Translate(tryInteractionMessage); }

engine::AssetRef UsePuzleItemAction::iconSprite() const {
    return IconOf(data);
}

void UsePuzleItemAction::Initialize() {
    if (const auto* record = CopyCatalogueTerms(interactableItemName, nameKey, interactionKey, tryInteractionKey))
        data = *record;
    auto* puzles = PuzlesManager::instance.get();
    // A puzzle completed earlier gets its collider switched off again here, since the use itself
    // won't be repeated.
    if (disableColliderOnUsed && puzles && puzles->IsCompleted(actionName)) DisableCollider();
    InteractableItem::Initialize();
}

void UsePuzleItemAction::Interact() {
    InteractableItem::Interact();
    InteractAction();
}

void UsePuzleItemAction::InteractAction() { UseItemIfHeld(); }

void UsePuzleItemAction::UseItemIfHeld() {
    if (HoldsItem(useItemName)) {
        // The item check has passed by now, so a spot with no action still becomes unavailable,
        // only without a report.
        if (actionName != PuzleName::NONE) GameplayReport::OnUsePuzleItem(actionName, true);
        interactionAvailable = false;
        if (disableColliderOnUsed) DisableCollider();
    } else if (!tryInteractionMessage.empty()) {
        if (auto* messages = MessagesManager::instance.get())
            messages->ShowLocalizedMessage(tryInteractionMessage, kTryMessageSeconds);
    }
}

void UsePuzleItemAction::CompleteInteract() {
    if (HoldsItem(useItemName)) {
        // With the item really in hand nothing is lent, and neither Interact nor the base
        // completion runs.
        InteractAction();
        return;
    }
    usedRVToComplete = true;
    auto* player = PlayerController::instance.get();
    auto* catalogue = InteractableItemsManager::instance.get();
    PuzleItemBehaviour* lent = catalogue ? catalogue->GetPuzleItem(useItemName) : nullptr;
    if (!player || !lent) {
        engine::Log::Error("No item " + std::string(engine::EnumName(useItemName)) + " to complete " +
                           gameObject().name());
        // The base completion still runs when there is no player or no item to lend, but the
        // puzzle is not reported.
        InteractableItem::CompleteInteract();
        return;
    }
    engine::Ref<PuzleItemBehaviour> previous = player->currentItem;
    const bool wasCarrying = player->carryingItem;
    // Both values must be set before Interact, because HoldsItem reads them. Carrying item A at a
    // spot that needs B, the hand holds B during the call and A afterwards. An override of
    // InteractAction that checks the hand later would find A.
    player->currentItem = lent;
    player->carryingItem = true;
    GameplayReport::OnTakePuzleItem(*lent);
    Interact();
    InteractableItem::CompleteInteract();
    // The hand as it was: the lent item is not left behind in it.
    player->currentItem = previous;
    // An empty previous reference clears the flag, so the player never carries nothing.
    player->carryingItem = previous && wasCarrying;
}

void UsePuzleItemAction::DisableCollider() {
    // A box collider is preferred to another kind on the same object, and only one collider is
    // switched off.
    engine::Collider* collider = gameObject().GetComponent<engine::BoxCollider>();
    if (!collider) collider = gameObject().GetComponent<engine::Collider>();
    if (collider) collider->SetEnabled(false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UsePuzleItemAction)
