#pragma once
// A place the player can hide in (a trigger volume). The antagonist that saw him hide
// walks to the discovery point, and its capsule inside the volume starts the catch.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class HiddingPlaceBehaviour : public engine::Component {
    NIVALOR_COMPONENT(HiddingPlaceBehaviour, engine::Component)
public:
    bool isHiddenHere = false;
    engine::Ref<engine::GameObject> camPosition;  // the camera while hidden
    // Where the antagonist goes to find the player, and where the player comes out.
    engine::Ref<engine::GameObject> enemiePositionToDiscover;

    static void Describe(engine::TypeDescriber<HiddingPlaceBehaviour>& f);
    engine::Vec3 DiscoverPosition() const;
    void OnHide();
    void OnExitHide();
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// A ladder volume: the player and the antagonist inside climb; its yaw is the
// antagonist's climbing direction.
class LadderTriggerBehaviour : public engine::Component {
    NIVALOR_COMPONENT(LadderTriggerBehaviour, engine::Component)
public:
    static void Describe(engine::TypeDescriber<LadderTriggerBehaviour>&) {}
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
