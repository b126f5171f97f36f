#pragma once
// A weapon lying in the world: picking it up makes a puzzle's action and takes it away.
#include <string>

#include "World/InteractableItem.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"

namespace game {

class UsePuzleActionWeapon : public InteractableItem {
    NIVALOR_COMPONENT(UsePuzleActionWeapon, InteractableItem)
public:
    PuzleItemName interactableItemName = PuzleItemName::NONE;  // the weapon whose terms it shows
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    PuzleName actionName = PuzleName::NONE;
    engine::Ref<engine::GameObject> charlie;  // scene data, not read

    static void Describe(engine::TypeDescriber<UsePuzleActionWeapon>& f);
    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;
    void Interact() override;
    void Initialize() override;
};

}  // namespace game
