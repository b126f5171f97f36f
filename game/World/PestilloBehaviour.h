#pragma once
// A latch: an interactable the level scripts watch; tapping it does nothing of its own.
#include "World/InteractableItem.h"

namespace game {

class PestilloBehaviour : public InteractableItem {
    NIVALOR_COMPONENT(PestilloBehaviour, InteractableItem)
public:
    static void Describe(engine::TypeDescriber<PestilloBehaviour>& f) { (void)f; }
    void Interact() override { InteractableItem::Interact(); }
};

}  // namespace game
