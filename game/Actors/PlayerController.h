#pragma once
// The first-person player: the flags and operations the level controller and the HUD
// use.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class PuzleItemBehaviour;
class HiddingPlaceBehaviour;
class PlayerRagDoll;
class WayPointsZoneBehaviour;

class PlayerController : public engine::Component {
    NIVALOR_COMPONENT(PlayerController, engine::Component)
public:
    static inline engine::Ref<PlayerController> instance;

    engine::Ref<engine::GameObject> mainCam;   // follows the eyes; the interaction ray's origin
    engine::Ref<engine::GameObject> childCam;  // the camera whose far clip plane the level sets
    engine::Ref<PlayerRagDoll> ragdoll;
    engine::Ref<HiddingPlaceBehaviour> currentHiddingPlace;
    engine::Ref<PuzleItemBehaviour> currentItem;
    engine::Ref<engine::GameObject> eyes;          // eye point
    engine::Ref<engine::GameObject> feetPosition;  // feet point
    engine::Ref<WayPointsZoneBehaviour> currentZone;
    bool onLadder = false;
    bool canMove = false;
    bool standup = true;
    bool driving = false;
    bool isHidden = false;
    bool carryingItem = false;
    bool knowFollowedByEnemie = false;
    bool colliderEnabled = true;  // the character capsule
    float distanceBetweenEyesAndFeet = 1.1f;

    static void Describe(engine::TypeDescriber<PlayerController>& f);

    void InitializeOnStartGame() {}
    void SetColliderEnabled(bool enabled) { colliderEnabled = enabled; }
    // The carried item is used up.
    void OnUseCurrentItem();
    void DropItem();
    void LeaveMotorbike() { driving = false; }
    void SwitchStandUp() { standup = !standup; }
    void Shoot() {}
};

}  // namespace game
