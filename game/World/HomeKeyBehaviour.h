#pragma once
// The house key: taking it ends the tutorial's find-the-key step; a tap that did not take
// it (the hand refused to let go) tries once more.
#include "World/PuzleItemBehaviour.h"

namespace game {

class HomeKeyBehaviour : public PuzleItemBehaviour {
    NIVALOR_COMPONENT(HomeKeyBehaviour, PuzleItemBehaviour)
public:
    static void Describe(engine::TypeDescriber<HomeKeyBehaviour>& f) { (void)f; }
    void Interact() override;
    using PuzleItemBehaviour::OnTakeItem;
    void OnTakeItem(bool byPlayerInteraction) override;
};

}  // namespace game
