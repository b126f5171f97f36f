// The catch: the antagonist turns to the player, the camera is pulled in front of its
// face, the attack plays with its freezing effect, and the player falls as a ragdoll.
#include <cmath>

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameManager.h"
#include "Flow/GameplayReport.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {

// std::atan2 answers in radians while Quat::Euler is fed degrees here, so both angles of
// LookRotation pass through this factor.
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

// The rotation that looks from `from` toward `to` (no roll).
engine::Quat LookRotation(engine::Vec3 from, engine::Vec3 to) {
    // Pitch is negated because a target above needs a negative turn about x. From the origin to
    // (0,1,1), flat is 1 and the result is pitch -45, yaw 0; to (1,0,0) it is pitch 0, yaw 90.
    // Equal points give atan2(0,0) = 0 for both angles, so no case divides by zero.
    engine::Vec3 d = to - from;
    float flat = std::hypot(d.x, d.z);
    return engine::Quat::Euler({-std::atan2(d.y, flat) * kRadToDeg, std::atan2(d.x, d.z) * kRadToDeg, 0});
}

}  // namespace

// Starts the catch and hands over to Attacking(). A catch cannot begin twice, during a knock-out,
// or on a ladder or off-mesh link.
void RodBehaviour::AttackPlayer() {
    if (state == RodState::ATTACK || state == RodState::DEAD || onLadder || traversingOffMeshLink) return;
    if (!player) player = PlayerController::instance.get();
    state.Request(RodState::ATTACK);
    // Ends thinking, door opening and pending timers, which would otherwise go on changing state
    // and animation during the catch. It has to come before StartRoutine below, or the new routine
    // would be stopped as well.
    StopAllRoutines();
    CancelInvoke();
    auto* gm = GameManager::instance.get();
    if (gm && gm->CurrentScene() == GameScene::BARRIO) trappedPlayerOnBarrio = true;
    if (auto* p = player.get()) p->knowFollowedByEnemie = false;  // the chase music ends with the chase
    // The antagonist lives in the kept scene: the catch happens in the level loaded now.
    auto* level = engine::World::Current().loadedScene();
    engine::World::Current().Service<engine::Trace>().Emit(
        "rod_catch", {{"scene", level ? level->name() : std::string()},
                      {"hidden", player && player->isHidden}});
    GameplayReport::OnStartGetAttacked();
    StartRoutine("Attacking", Attacking());
}

// Runs from the first turn until FinishedFreezingPlayer() clears freezingPlayer; the loop has no
// time limit of its own.
engine::Routine RodBehaviour::Attacking() {
    canMove = false;
    auto* p = player.get();
    auto* look = SimpleSmoothMouseLook::instance.get();
    if (p && p->isHidden)
        if (auto* place = p->currentHiddingPlace.get(); place && place->isHiddenHere) {
            // A hidden player is first put at the discover position and the camera at the player's
            // eyes, because the rotations below are computed from these positions.
            p->transform().setPosition(place->DiscoverPosition());
            if (look && p->eyes) look->transform().setPosition(p->eyes->transform().position());
            place->isHiddenHere = false;
            p->currentHiddingPlace = nullptr;
        }
    if (p) {
        engine::Vec3 at = p->transform().position();
        // With both heights equal the pitch comes out as 0, so the antagonist turns about the
        // vertical and does not lean toward the player.
        at.y = transform().position().y;
        transform().setRotation(LookRotation(transform().position(), at));
    }
    if (look) {
        look->canLook = false;
        look->transform().setRotation(LookRotation(look->transform().position(), EyesPosition()));
        // The player takes over just the camera's yaw; its pitch would tilt the whole body.
        if (p) p->transform().setRotation(engine::Quat::Euler({0, look->transform().rotation().eulerAngles().y, 0}));
        auto* point = (standupState == StandUpState::CROUCH ? cameraPositionCatchPlayerCrouch : cameraPositionCatchPlayer).get();
        if (point) engine::Tween::Move(look->transform(), point->transform().position(), 0.35f).SetTarget(look->gameObject());
    }
    SetAnimation(RodAnimation::ATTACK, false);
    // Set before the loop tests it. The camera is still sliding for 0.35 s and the eyes may move
    // with the animation, so the look is aimed afresh after each frame.
    freezingPlayer = true;
    while (freezingPlayer) {
        co_await engine::NextFrame();
        if (auto* l = SimpleSmoothMouseLook::instance.get())
            l->transform().setRotation(LookRotation(l->transform().position(), EyesPosition()));
    }
    if (auto* f = freezeParticles.get()) f->SetActive(false);
}

void RodBehaviour::StartFreezeParticles() {
    StopRodSounds();
    Voice("attack");
    if (auto* f = freezeParticles.get()) f->SetActive(true);
}

void RodBehaviour::FinishedFreezingPlayer() {
    // A repeated or late call does nothing, so the ragdoll is reported once per catch.
    if (!freezingPlayer) return;
    freezingPlayer = false;
    GameplayReport::OnStartPlayerRagdoll();
}

}  // namespace game
