#pragma once
// A spot where one carried item must be used (a padlock, a slot, a nail): the right item in
// hand reports the puzzle to the level controller and the spot stops being available; any
// other hand shows the spot's try message.
#include <string>

#include "World/InteractableItem.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"

namespace game {

class UsePuzleItemAction : public InteractableItem {
    NIVALOR_COMPONENT(UsePuzleItemAction, InteractableItem)
public:
    static constexpr float kTryMessageSeconds = 10.f;

    InteractableItemName interactableItemName = InteractableItemName::NONE;
    InteractableItemData data;  // copied from the catalogue at Initialize
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    std::string tryInteractionMessage;  // shown when the right item is not in hand
    PuzleItemName useItemName = PuzleItemName::NONE;
    PuzleName actionName = PuzleName::NONE;  // NONE reports nothing
    bool disableColliderOnUsed = false;
    // The last use came from a rewarded completion (subclasses skip their ring then).
    bool usedRVToComplete = false;

    static void Describe(engine::TypeDescriber<UsePuzleItemAction>& f);

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;
    engine::AssetRef iconSprite() const override;
    void Interact() override;
    void CompleteInteract() override;
    void Initialize() override;
    virtual void InteractAction();

    std::string tryInteractionLocalizedMessage() const;

protected:
    // The item check, the report and the collider rule.
    void UseItemIfHeld();

private:
    void DisableCollider();
};

}  // namespace game
