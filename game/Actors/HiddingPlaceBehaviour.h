#pragma once
// A hiding place. It takes the hide and leave actions.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class HiddingPlaceBehaviour : public engine::Component {
    NIVALOR_COMPONENT(HiddingPlaceBehaviour, engine::Component)
public:
    bool isHiddenHere = false;
    // Where the antagonist goes when it saw the player hide here.
    engine::Ref<engine::GameObject> enemiePositionToDiscover;
    engine::Vec3 DiscoverPosition() const;
    void OnHide() { isHiddenHere = true; }
    void OnExitHide() { isHiddenHere = false; }
    static void Describe(engine::TypeDescriber<HiddingPlaceBehaviour>& f);
};

}  // namespace game
