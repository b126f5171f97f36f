#pragma once
// A spot where the player makes a puzzle's action without an item (a switch, a crank).
#include <string>

#include "World/InteractableItem.h"
#include "World/PuzleName.h"

namespace game {

class UsePuzleAction : public InteractableItem {
    NIVALOR_COMPONENT(UsePuzleAction, InteractableItem)
public:
    static constexpr float kRodNearMessageSeconds = 8.f;

    InteractableItemName interactableItemName = InteractableItemName::NONE;
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    PuzleName actionName = PuzleName::NONE;
    InteractableItemData data;  // copied from the catalogue at Initialize
    bool canInteractMultipleTimes = false;
    bool canInteractWhileRodIsNear = true;  // false: refused while the player knows he is chased

    static void Describe(engine::TypeDescriber<UsePuzleAction>& f);
    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;
    engine::AssetRef iconSprite() const override;
    void Interact() override;
    void Initialize() override;
};

}  // namespace game
