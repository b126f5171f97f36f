#pragma once
// A carriable item. It holds its name and the flags the level controller sets.

#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "World/InteractableItem.h"
#include "World/PuzleItemName.h"

namespace game {

class PuzleItemBehaviour : public InteractableItem {
    NIVALOR_COMPONENT(PuzleItemBehaviour, InteractableItem)
public:
    PuzleItemName itemName = PuzleItemName::NONE;
    bool needsLoadingAction = false;
    bool isUsed = false;
    static void Describe(engine::TypeDescriber<PuzleItemBehaviour>& f);
};

}  // namespace game
