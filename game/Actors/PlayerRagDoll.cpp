/*
 * Plays the player's death with a ragdoll and puts everything back afterwards. OnDie drops the
 * carried item, moves the ragdoll to the view, hangs the view on its eyes and tweens the fall;
 * AfterDie then reports the death. RestoreRagDoll undoes this at any point and needs the local
 * start position saved in Awake. inUse guards against a second death during the first.
 */
#include "Actors/PlayerRagDoll.h"

#include "Actors/PlayerController.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameplayReport.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void PlayerRagDoll::Describe(engine::TypeDescriber<PlayerRagDoll>& f) {
    f.field("eyes", &PlayerRagDoll::eyes);
    f.field("ragdoll", &PlayerRagDoll::ragdoll);
    f.field("legs", &PlayerRagDoll::legs);
}

void PlayerRagDoll::Awake() { GetInfo(); }

void PlayerRagDoll::GetInfo() { startPosition = transform().localPosition; }

void PlayerRagDoll::OnDie(DeathType type) {
    if (inUse) return;
    auto* player = PlayerController::instance.get();
    // Dropped before the view is moved to the ragdoll, since DropItem aims the throw from the
    // view.
    if (player && player->carryingItem) player->DropItem();
    auto* look = SimpleSmoothMouseLook::instance.get();
    if (look) transform().setPosition(look->transform().position());
    if (player) transform().setRotation(engine::Quat::Euler({0, player->transform().rotation().eulerAngles().y, 0}));
    if (look && eyes) {
        look->transform().SetParent(&eyes->transform(), false);
        look->transform().localPosition = {};
        look->transform().localRotation = engine::Quat::Identity();
    }
    if (auto* body = ragdoll.get()) body->SetActive(true);
    const bool standing = !player || player->standup;
    // The legs show only if the player died standing; with no player, standing is assumed.
    for (auto& leg : legs)
        if (leg) leg->SetActive(standing);
    // The body collapses to the feet: the view drops with it and tips over.
    engine::Vec3 floor = player ? player->transform().position() : transform().position();
    if (player && player->feetPosition) floor = player->feetPosition->transform().position();
    engine::Tween::Move(transform(), floor + engine::Vec3{0, 0.2f, 0}, kFallSeconds).SetTarget(gameObject());
    engine::Tween::Rotate(transform(), transform().rotation() * engine::Quat::Euler({-80, 0, 0}), kFallSeconds)
        .SetTarget(gameObject());
    inUse = true;
    Invoke("AfterDie", type == DeathType::GENERAL ? kAfterDieSeconds : 0.f, [this] { AfterDie(); });
}

void PlayerRagDoll::AfterDie() {
    inUse = false;
    GameplayReport::OnPlayerFinallyDie();
}

void PlayerRagDoll::RestoreRagDoll() {
    // The fall and the pending AfterDie are stopped first, or they would still act on the restored
    // ragdoll.
    engine::Tween::Kill(gameObject());
    CancelInvoke("AfterDie");
    inUse = false;
    // Detached only while it still hangs from the eyes, so a view already parented elsewhere is
    // left alone.
    if (auto* look = SimpleSmoothMouseLook::instance.get(); look && eyes && look->transform().parent() == &eyes->transform())
        look->transform().SetParent(nullptr, true);
    if (auto* player = PlayerController::instance.get()) transform().SetParent(&player->transform(), false);
    transform().localPosition = startPosition;
    transform().localRotation = engine::Quat::Identity();
    if (auto* body = ragdoll.get()) body->SetActive(false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerRagDoll)
