/*
 * Pushes an object along the player's forward direction while the interaction ray stays on it, and
 * uses the held item once the loading is over. InteractAction starts the per-frame push routine
 * and the HUD's loading together; a cancelled action halts the body and stops the routine.
 */
#include "World/PushItemBehaviour.h"

#include <algorithm>

#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Flow/GameUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void PushItemBehaviour::Describe(engine::TypeDescriber<PushItemBehaviour>& f) {
    f.field("force", &PushItemBehaviour::force);
}

// Rises linearly from force to kMaxFactor * force over kRampSeconds, then stays there; halfway
// through it is the mean of the two. Negative times give plain force.
float PushItemBehaviour::PushForce(float seconds) const {
    const float ramp = std::min(std::max(seconds / kRampSeconds, 0.f), 1.f);
    return force + ramp * (kMaxFactor * force - force);
}

void PushItemBehaviour::InteractAction() {
    // A rewarded completion lends the item and uses it at once, with no push and no ring.
    if (usedRVToComplete) {
        UseItemIfHeld();
        return;
    }
    auto* hud = GameUIManager::instance.get();
    // A loading already under way must not start a second push.
    if (hud && hud->loadingInteraction) return;
    StartRoutine(std::string(kPushingRoutine), Pushing());
    if (hud) hud->StartLoadingAction();
}

engine::Routine PushItemBehaviour::Pushing() {
    engine::Log::Debug("Start pushing item " + gameObject().name());
    float elapsed = 0.f;
    for (;;) {
        auto* ray = PlayerInteraction::instance.get();
        if (!ray || ray->currentInteractionItem.get() != this) break;
        elapsed += engine::Time::deltaTime();
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        auto* player = PlayerController::instance.get();
        if (body && player) {
            engine::Vec3 direction = player->transform().forward();
            // A zero-length forward is left as it is, which avoids a division by zero.
            if (const float length = direction.magnitude(); length > 0.f) direction = direction * (1.f / length);
            body->AddForceAtPosition(direction * PushForce(elapsed), ray->lastHitPosition,
                                     engine::ForceMode::VelocityChange);
        }
        co_await engine::NextFrame();
    }
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->setVelocity({});
}

void PushItemBehaviour::InteractionAfterLoading() { UseItemIfHeld(); }

void PushItemBehaviour::InteractActionCancelled() { StopDead(); }

// A stopped routine doesn't reach its own final velocity reset, so the body is halted here as
// well.
void PushItemBehaviour::StopDead() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->setVelocity({});
    StopRoutine(kPushingRoutine);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PushItemBehaviour)
