/*
 * Supplies the defaults that interactable things share, with texts and icon drawn from the
 * InteractableItemsManager catalogue. Each lookup copes with a missing manager, so an item also
 * works where none exists.
 */
#include "World/InteractableItem.h"

#include "Flow/GameUIManager.h"
#include "World/InteractableItemsManager.h"
#include "engine/ui/Button.h"

namespace game {

void InteractableItemData::Describe(engine::RecordDescriber<InteractableItemData>& f) {
    f.field("name", &InteractableItemData::name);
    f.field("nameKey", &InteractableItemData::nameKey);
    f.field("interactionKey", &InteractableItemData::interactionKey);
    f.field("tryInteractionKey", &InteractableItemData::tryInteractionKey);
    f.field("interactSprite", &InteractableItemData::interactSprite);
}

void InteractableItem::Describe(engine::TypeDescriber<InteractableItem>& f) {
    f.field("interactionAvailable", &InteractableItem::interactionAvailable);
    f.field("canCompleteWithRV", &InteractableItem::canCompleteWithRV);
    f.field("interactionName", &InteractableItem::interactionName);
    f.field("hasOtherInteraction", &InteractableItem::hasOtherInteraction);
}

// Without a catalogue the result is an empty AssetRef.
engine::AssetRef InteractableItem::iconSprite() const {
    auto* catalogue = InteractableItemsManager::instance.get();
    return catalogue ? catalogue->defaultInteractSprite : engine::AssetRef{};
}

// Hides the HUD's button if there is a HUD, and withdraws the offer in either case.
void InteractableItem::CompleteInteract() {
    if (auto* hud = GameUIManager::instance.get()) GameUIManager::SetButtonShown(hud->completeInteractButton.get(), false);
    canCompleteWithRV = false;
}

// Fills the three strings from the record of that name. With no catalogue or no record it returns
// null and leaves them untouched, so the caller's own texts survive. The returned record still
// belongs to the catalogue.
const InteractableItemData* InteractableItem::CopyCatalogueTerms(InteractableItemName name, std::string& nameKey,
                                                                std::string& interactionKey,
                                                                std::string& tryInteractionKey) {
    auto* catalogue = InteractableItemsManager::instance.get();
    const InteractableItemData* record = catalogue ? catalogue->GetInteractableItemData(name) : nullptr;
    if (record) {
        nameKey = record->nameKey;
        interactionKey = record->interactionKey;
        tryInteractionKey = record->tryInteractionKey;
    }
    return record;
}

// Keeps the transform's address, so mTrans must not be used before this has run.
void InteractableItem::Initialize() { mTrans = &transform(); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::InteractableItem)
