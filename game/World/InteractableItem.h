#pragma once
// Base of everything the player can interact with: the calls the level controller
// makes on the interaction ray's target.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class InteractableItem : public engine::Component {
    NIVALOR_COMPONENT(InteractableItem, engine::Component)
public:
    bool canCompleteWithRV = false;
    virtual ~InteractableItem() = default;
    virtual void Interact() {}
    // Finishes the interaction after a rewarded advert.
    virtual void CompleteInteract() {}
    // Whether the item may leave the hand here.
    virtual bool CanRelease() const { return true; }
    static void Describe(engine::TypeDescriber<InteractableItem>& f);
};

}  // namespace game
