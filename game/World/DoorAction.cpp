/*
 * Carries the player's body through a doorway in one routine, tween by tween, waiting for each to
 * end. The interacting flag spans the whole run and makes Interact ignore further calls; the
 * player's collider is off from the first move until the walk is over.
 */
#include "World/DoorAction.h"

#include "Actors/PlayerController.h"
#include "World/ContainerBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenWait.h"

namespace game {

void DoorAction::Describe(engine::TypeDescriber<DoorAction>& f) {
    f.field("door", &DoorAction::door);
    f.field("p1", &DoorAction::p1);
    f.field("p2", &DoorAction::p2);
    f.field("actionDuration", &DoorAction::actionDuration);
    f.field("fixHeightToPlayer", &DoorAction::fixHeightToPlayer);
    f.field("distanceForAutoMove", &DoorAction::distanceForAutoMove);
    f.method("Interact", &DoorAction::Interact);
}

void DoorAction::Interact() {
    if (interacting) return;
    StartRoutine("WalkThrough", WalkThrough());
}

engine::Routine DoorAction::WalkThrough() {
    interacting = true;
    co_await engine::WaitForSeconds(0.1);
    auto* player = PlayerController::instance.get();
    auto* a = p1.get();
    auto* b = p2.get();
    if (!player || !a || !b) {
        interacting = false;
        co_return;
    }
    engine::Transform& body = player->transform();
    const engine::Vec3 at = body.position();
    const float d1 = engine::Vec3::Distance(at, a->position());
    const float d2 = engine::Vec3::Distance(at, b->position());
    // With the player 1 unit from p1 and 3 from p2, p1 is the start and p2 the target.
    engine::Transform* target = d1 > d2 ? a : b;
    engine::Transform* start = d1 < d2 ? a : b;
    player->SetColliderEnabled(false);
    // Moves the two markers themselves to the player's height, which keeps the walk level.
    if (fixHeightToPlayer) {
        a->setPosition({a->position().x, at.y, a->position().z});
        b->setPosition({b->position().x, at.y, b->position().z});
    }
    // Goes only halfway to the start point: from 2 units away the player stops 1 unit short, and
    // the door opens there.
    if (engine::Vec3::Distance(at, start->position()) > kApproachDistance) {
        engine::Tween approach = engine::Tween::Move(body, (at + start->position()) * 0.5f, kApproachSeconds);
        auto arrived = engine::WaitForCompletion(approach);
        co_await arrived;
    }
    if (auto* d = door.get()) d->Open(false);
    // The player is looked up again after each wait, since it may have gone while the routine was
    // suspended.
    if (player = PlayerController::instance.get(); player) {
        engine::Tween walk = engine::Tween::Move(player->transform(), target->position(), actionDuration);
        auto through = engine::WaitForCompletion(walk);
        co_await through;
    }
    if (player = PlayerController::instance.get(); player) {
        player->UpdateStandUp(true);
        player->SetColliderEnabled(true);
    }
    interacting = false;
    if (auto* d = door.get()) d->Close(false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::DoorAction)
