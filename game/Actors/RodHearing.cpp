// The ways the world acts on the antagonist: noises, hits, sleep and stun ends, the
// knock-out and its recovery.
#include <algorithm>
#include <cmath>

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Flow/MessagesManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
constexpr float kNoiseDecay = 3.5f;
constexpr float kNoiseSumCap = 40.f;
constexpr float kHearingCap = 50.f;
}  // namespace

void RodBehaviour::NoiseBySurface(const std::string& surface, float distance) {
    currentNoiseSum += distance * (surface == "Grass" || surface == "Water" ? 0.5f : 1.f);
}

void RodBehaviour::AddNoise(engine::Vec3 n, float distance, const std::string& tag) {
    if (!gameObject().activeInHierarchy()) return;
    const RodState s = state.current();
    if (s == RodState::NONE || s == RodState::FOLLOWING_PLAYER || s == RodState::ATTACK || s == RodState::DEAD ||
        s == RodState::HIT)
        return;
    if (s == RodState::SLEEP) distance *= 0.5f;
    NoiseBySurface(tag, distance);
    const float d = engine::Vec3::Distance(n, feetPosition());
    if (engine::Clamp(d - distance, 0.f, kHearingCap) > currentNoiseSum) return;
    lastNoisePosition = n;
    engine::World::Current().Service<engine::Trace>().Emit(
        "rod_heard", {{"x", engine::Trace::Number(n.x)},
                      {"y", engine::Trace::Number(n.y)},
                      {"z", engine::Trace::Number(n.z)},
                      {"radius", engine::Trace::Number(distance)},
                      {"tag", tag},
                      {"sum", engine::Trace::Number(currentNoiseSum)}});
    if (s == RodState::FOLLOWING_LAST_HEARD_POSITION) return;
    if (s == RodState::SLEEP) {
        // Already waking (the wake-up animation runs): one wake is enough.
        if (IsInvoking("MoveAfterSleep")) return;
        lastTarget = RodTarget::NOISE;
        CancelInvoke("FinishSleeping");
        FinishSleeping();
        return;
    }
    destination = n;
    lastTarget = RodTarget::NOISE;
    needChangeState = true;
    state.Request(RodState::FOLLOWING_LAST_HEARD_POSITION);
    if (d < 2.f && !ghost) Voice("rod_rude_laugh");
    else if (Draw() > 0.7f) Voice("rod_laugh");
}

engine::Routine RodBehaviour::NoiseRoutine() {
    for (;;) {
        if (currentNoiseSum > 0) currentNoiseSum = engine::Clamp(currentNoiseSum - kNoiseDecay, 0.f, kNoiseSumCap);
        co_await engine::WaitForSeconds(1.f);
    }
}

void RodBehaviour::StopRodSounds() { engine::World::Current().Service<engine::AudioService>().StopBus("ROD"); }

float RodBehaviour::CurrentStateLength() const {
    auto* a = anim_.get();
    return a ? a->currentStateLength() : 0.f;
}

void RodBehaviour::OnGetHit(const std::string& tag) {
    lastHitTag = tag;
    const RodState s = state.current();
    if (tag == "ElectricShoot") {
        if (auto* e = electricEffect.get()) e->SetActive(true);
        // During a catch the shot only shows: stopping there would leave the player frozen.
        if (s == RodState::NONE || s == RodState::DEAD || s == RodState::ATTACK) return;
        StopRodSounds();
        StartRagDollByElectricity();
        return;
    }
    if (s == RodState::NONE || s == RodState::DEAD || s == RodState::HIT) return;
    StopRodSounds();
    Voice("rod_pain");
    if (standupState == StandUpState::CROUCH || s == RodState::ATTACK) return;
    if (s == RodState::SLEEP) {
        WakeByHit();
        return;
    }
    if (!onLadder && !traversingOffMeshLink) ChangeState(RodState::HIT);
}

void RodBehaviour::WakeByHit() {
    if (IsInvoking("MoveAfterSleep")) return;  // already waking
    lastTarget = RodTarget::NOISE;
    CancelInvoke("FinishSleeping");
    CancelInvoke("SnoreSound");
    FinishSleeping();
}

void RodBehaviour::OnGetBodyHit() {
    const RodState s = state.current();
    // A catch under way or a parked antagonist takes no body hit.
    if (s == RodState::DEAD || s == RodState::HIT || s == RodState::ATTACK || s == RodState::NONE) return;
    StopRodSounds();
    Voice("rod_pain");
    if (s == RodState::SLEEP) {
        WakeByHit();  // as a head hit does, rather than walking off asleep
        return;
    }
    if (!ghost && s != RodState::FOLLOWING_PLAYER) StartFollowingLastSeenPosition();
}

void RodBehaviour::StartRagDollByHitOnHead() {
    if (state == RodState::SLEEP) lastTarget = RodTarget::NOISE;
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt("hit_strong", transform().position());
    StartRagdoll();
}

void RodBehaviour::StartRagDollByElectricity() {
    if (state == RodState::SLEEP) {
        StartRagdoll();
        return;
    }
    Voice("rod_stunned");
    if (standupState == StandUpState::CROUCH) {
        StartRagdoll();
        return;
    }
    ConfigDied();
    if (auto* a = anim_.get()) a->CrossFade("stunned", 0.3f);
    Invoke("StartRagdoll", 3.f, [this] { StartRagdoll(); });
}

void RodBehaviour::ConfigDied() {
    engine::Tween::Kill(gameObject());
    canMove = false;
    StopAllRoutines();
    CancelInvoke();
    state.Request(RodState::DEAD);
    SetCapsuleEnabled(false);
}

void RodBehaviour::StartRagdoll() {
    if (state == RodState::ATTACK) return;
    if (auto* a = anim_.get()) a->SetEnabled(false);
    if (state != RodState::DEAD) sleepTime = 60.f;
    engine::World::Current().Service<engine::AudioService>().StopSoundsOf(gameObject());
    if (auto* p = player.get(); p && p->knowFollowedByEnemie) p->knowFollowedByEnemie = false;
    if (auto* m = MessagesManager::instance.get()) m->ShowLocalizedMessage("message_hit_rod", 10.f);
    ConfigDied();
    StopRoutine("FinishRagDoll");
    StartRoutine("FinishRagDoll", FinishRagDoll(sleepTime));
}

engine::Routine RodBehaviour::FinishRagDoll(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    RestoreFromDead();
    openingDoor = false;
    lastDoor = nullptr;
    sawPlayerHiding = false;
    lastTimeSeenPlayer = engine::Time::time();
    state.Request(RodState::NONE);
    animState = RodAnimation::NONE;
    ChangeState(RodState::IDLE);
    // Only the think restarts: the noise sum stays where the knock-out left it.
    StartRoutine("DoingIA", DoingIA());
}

void RodBehaviour::RestoreFromDead() {
    SetCapsuleEnabled(true);
    // The body lies where it fell; with nothing walkable within 1 m below it, it comes
    // back at a start position.
    engine::Vec3 at = transform().position();
    bool floor = false;
    if (auto* mesh = engine::World::Current().Service<engine::NavSystem>().graph(graph))
        if (auto p = mesh->NearestWalkablePoint(at, 1.f); p && p->y <= at.y + 0.05f) {
            at = *p;
            floor = true;
        }
    if (!floor)
        if (auto* scene = RodSceneController::instance.get(); scene && !scene->startPositions.empty()) {
            auto& rng = engine::World::Current().random("rod");
            auto& pick = scene->startPositions[static_cast<size_t>(rng.Range(0, static_cast<int>(scene->startPositions.size())))];
            if (pick) at = pick->transform().position();
        }
    Teleport(at);
    if (auto* a = anim_.get()) a->SetEnabled(true);
    SetAnimation(RodAnimation::IDLE, false);
}

void RodBehaviour::DisableElectricEffect() {
    if (auto* e = electricEffect.get()) e->SetActive(false);
}

void RodBehaviour::SnoreSound() {
    if (state != RodState::SLEEP) return;
    Voice("rod_snore");
    if (Draw() > 0.5f) Invoke("SnoreSound", engine::World::Current().random("rod").Range(10.f, 15.f), [this] { SnoreSound(); });
}

void RodBehaviour::FinishSleeping() {
    canMove = false;
    SetCapsuleEnabled(true);
    maxSpeed = 0;
    if (auto* a = anim_.get()) a->CrossFade("end_sleep", 0.2f);
    CancelInvoke("SnoreSound");
    engine::World::Current().Service<engine::AudioService>().StopAllOfSound("rod_snore");
    Voice("rod_talk_awake");
    Invoke("MoveAfterSleep", CurrentStateLength(), [this] { MoveAfterSleep(); });
}

void RodBehaviour::FinishHit() {
    canMove = false;
    SetCapsuleEnabled(true);
    maxSpeed = 0;
    if (auto* a = anim_.get()) a->CrossFade("end_hit", 0.2f);
    Invoke("MoveAfterHit", CurrentStateLength(), [this] { MoveAfterHit(); });
}

void RodBehaviour::MoveAfterSleep() {
    if (lastTarget == RodTarget::NOISE) {
        destination = lastNoisePosition;
        needChangeState = true;
        state.Request(RodState::FOLLOWING_LAST_HEARD_POSITION);
    } else {
        ChangeState(RodState::IDLE);
    }
}

void RodBehaviour::MoveAfterHit() { MoveAfterSleep(); }

}  // namespace game
