/*
 * Hides the player in a place and lets him out again, and marks who is on a ladder. The trigger
 * callbacks offer the place to the player and send in an antagonist that saw him hide. The player,
 * the antagonist and the HUD are reached through their instances, and a missing one is skipped.
 */
#include "Actors/HiddingPlaceBehaviour.h"

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Flow/GameUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void HiddingPlaceBehaviour::Describe(engine::TypeDescriber<HiddingPlaceBehaviour>& f) {
    f.field("camPosition", &HiddingPlaceBehaviour::camPosition);
    f.field("enemiePositionToDiscover", &HiddingPlaceBehaviour::enemiePositionToDiscover);
}

// Falls back to the hiding place's own position when no discover point is set.
engine::Vec3 HiddingPlaceBehaviour::DiscoverPosition() const {
    if (auto* p = enemiePositionToDiscover.get()) return p->transform().position();
    return transform().position();
}

void HiddingPlaceBehaviour::OnHide() {
    if (auto* p = PlayerController::instance.get()) {
        p->isHidden = true;
        p->currentHiddingPlace = this;
        // An antagonist that has him in view saw where he went.
        if (auto* rod = RodBehaviour::instance.get(); rod && rod->canSeePlayer && rod->playerInFov) rod->OnSawPlayerHidding();
    }
    isHiddenHere = true;
}

void HiddingPlaceBehaviour::OnExitHide() {
    if (auto* p = PlayerController::instance.get()) {
        p->isHidden = false;
        // The player comes out at the same point that DiscoverPosition gives.
        p->transform().setPosition(DiscoverPosition());
    }
    isHiddenHere = false;
}

void HiddingPlaceBehaviour::OnTriggerStay(engine::Collider& other) {
    auto& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (auto* p = PlayerController::instance.get()) p->currentHiddingPlace = this;
        auto* rod = RodBehaviour::instance.get();
        // The prompt is held back only during an attack; with no antagonist present it is shown.
        if (!(rod && rod->state == RodState::ATTACK))
            if (auto* hud = GameUIManager::instance.get()) hud->OnEnterHidingPlace();
    } else if (o.CompareTag("Rod")) {
        auto* rod = o.GetComponent<RodBehaviour>();
        auto* p = PlayerController::instance.get();
        // Having seen him hide is not enough: the player must still be hidden when the antagonist
        // stands in the trigger.
        if (rod && rod->sawPlayerHiding && p && p->isHidden) rod->OnEnterHiddingPlace();
    }
}

void HiddingPlaceBehaviour::OnTriggerExit(engine::Collider& other) {
    // While he is hidden here, leaving the trigger does not tell the HUD that he left the place.
    if (other.gameObject().CompareTag("Player") && !isHiddenHere)
        if (auto* hud = GameUIManager::instance.get()) hud->OnLeaveHidingPlace();
}

// The flag is set again on each stay, so with two overlapping ladders the one still touched
// restores what leaving the other cleared.
void LadderTriggerBehaviour::OnTriggerStay(engine::Collider& other) {
    auto& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (auto* p = o.GetComponent<PlayerController>()) p->onLadder = true;
    } else if (o.CompareTag("Rod")) {
        if (auto* rod = o.GetComponent<RodBehaviour>()) {
            rod->onLadder = true;
            rod->lastLadder = this;
        }
    }
}

void LadderTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
    auto& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (auto* p = o.GetComponent<PlayerController>()) p->onLadder = false;
    } else if (o.CompareTag("Rod")) {
        // Only the flag is cleared; lastLadder keeps pointing to the ladder last touched.
        if (auto* rod = o.GetComponent<RodBehaviour>()) rod->onLadder = false;
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HiddingPlaceBehaviour)
NIVALOR_REGISTER_COMPONENT(game::LadderTriggerBehaviour)
