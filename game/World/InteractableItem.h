#pragma once
// Base of everything the player can act on: doors, drawers, carriable items, puzzle props,
// people to talk to. The interaction ray picks an available one, the HUD shows its names
// and icon, the level controller calls Interact / CompleteInteract, the antagonist calls
// RodInteraction on the openables it passes.
#include <string>

#include "World/InteractableItemName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace engine {
class Transform;
}

namespace game {

// The text record of one kind of fixed interactable (held by the item catalogue).
struct InteractableItemData {
    InteractableItemName name = InteractableItemName::NONE;
    std::string nameKey = "unnamed";
    std::string interactionKey;
    std::string tryInteractionKey;
    engine::AssetRef interactSprite;
    static void Describe(engine::RecordDescriber<InteractableItemData>& f);
};

class InteractableItem : public engine::Component {
    NIVALOR_COMPONENT(InteractableItem, engine::Component)
public:
    engine::TransformRef mTrans;  // own transform, cached by Initialize
    bool interactionAvailable = true;
    bool canCompleteWithRV = false;
    std::string interactionName = "not_used";
    bool hasOtherInteraction = false;

    ~InteractableItem() override = default;
    static void Describe(engine::TypeDescriber<InteractableItem>& f);
    void Awake() override { Initialize(); }

    virtual std::string localizedName() const { return {}; }
    virtual std::string localizedInteractionName() const { return {}; }
    // The catalogue's default icon unless the kind has its own.
    virtual engine::AssetRef iconSprite() const;
    virtual std::string localizedTryInteractionName() const { return {}; }
    virtual void Interact() {}
    // Finishes the interaction after a rewarded advert: hides the complete button and
    // stops offering it.
    virtual void CompleteInteract();
    virtual void SecondaryInteract() {}
    // Whether a carried item may leave the hand here.
    virtual bool CanRelease() const { return true; }
    virtual void RodInteraction() {}
    virtual void Initialize();

protected:
    // Copies the three terms of the catalogue record of `name` when there is one; returns
    // the record (null without a catalogue or a record).
    static const InteractableItemData* CopyCatalogueTerms(InteractableItemName name, std::string& nameKey,
                                                          std::string& interactionKey,
                                                          std::string& tryInteractionKey);
    // The record's own icon, else the catalogue's default.
    engine::AssetRef IconOf(const InteractableItemData& record) const {
        return record.interactSprite.empty() ? InteractableItem::iconSprite() : record.interactSprite;
    }
};

}  // namespace game
