#include "Actors/PlayerController.h"

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/PlayerRagDoll.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"

namespace game {

void PlayerController::Describe(engine::TypeDescriber<PlayerController>& f) {
    f.instance(&PlayerController::instance, engine::InstancePolicy::LatestWins);
    f.field("mainCam", &PlayerController::mainCam);
    f.field("childCam", &PlayerController::childCam);
    f.field("ragdoll", &PlayerController::ragdoll);
    f.field("eyes", &PlayerController::eyes);
    f.field("feetPosition", &PlayerController::feetPosition);
    f.field("distanceBetweenEyesAndFeet", &PlayerController::distanceBetweenEyesAndFeet);
}

void PlayerController::OnUseCurrentItem() {
    if (auto* item = currentItem.get()) item->isUsed = true;
    currentItem = nullptr;
    carryingItem = false;
}

void PlayerController::DropItem() {
    currentItem = nullptr;
    carryingItem = false;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerController)
