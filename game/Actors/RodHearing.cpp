// The ways the world acts on the antagonist: noises, hits, sleep and stun ends, the
// knock-out and its recovery.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Flow/MessagesManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
// NoiseRoutine takes this off the noise sum once a second: 10 becomes 6.5, then 3, then 0.
constexpr float kNoiseDecay = 3.5f;
constexpr float kNoiseSumCap = 40.f;
constexpr float kHearingCap = 50.f;
constexpr float kFloorRayLength = 1.f;
}  // namespace

void RagDollItem::Describe(engine::RecordDescriber<RagDollItem>& f) {
    f.field("rb", &RagDollItem::rb);
    f.field("head", &RagDollItem::head);
}

// Adds a noise to the running sum, at half weight on grass and water: a distance of 10 adds 5 on
// "Grass" and 10 on an unlisted surface.
void RodBehaviour::NoiseBySurface(const std::string& surface, float distance) {
    currentNoiseSum += distance * (surface == "Grass" || surface == "Water" ? 0.5f : 1.f);
}

// Decides whether a noise is noticed, and what it does to the current state. Earlier noises help:
// at 12 m with radius 5 the gap is 7, so a first noise (sum 5) is ignored, but an equal one right
// after it (sum 10) is heard.
void RodBehaviour::AddNoise(engine::Vec3 n, float distance, const std::string& tag) {
    if (!gameObject().activeInHierarchy()) return;
    const RodState s = state.current();
    // These states return before NoiseBySurface, so noises made meanwhile do not build up the sum.
    if (s == RodState::NONE || s == RodState::FOLLOWING_PLAYER || s == RodState::ATTACK || s == RodState::DEAD ||
        s == RodState::HIT)
        return;
    // Halving here lowers both the share added to the sum and the reach. On grass the share is
    // halved again: 10 becomes 5, and 2.5 is added.
    if (s == RodState::SLEEP) distance *= 0.5f;
    NoiseBySurface(tag, distance);
    const float d = engine::Vec3::Distance(n, feetPosition());
    // The gap is the distance left beyond the noise's own radius. Inside the radius it would be
    // negative, and the clamp makes it 0, which a sum of 0 or more always passes.
    if (engine::Clamp(d - distance, 0.f, kHearingCap) > currentNoiseSum) return;
    lastNoisePosition = n;
    engine::World::Current().Service<engine::Trace>().Emit(
        "rod_heard", {{"x", engine::Trace::Number(n.x)},
                      {"y", engine::Trace::Number(n.y)},
                      {"z", engine::Trace::Number(n.z)},
                      {"radius", engine::Trace::Number(distance)},
                      {"tag", tag},
                      {"sum", engine::Trace::Number(currentNoiseSum)}});
    // Already on the way to a noise: lastNoisePosition has been renewed above, but destination and
    // state are left alone here.
    if (s == RodState::FOLLOWING_LAST_HEARD_POSITION) return;
    if (s == RodState::SLEEP) {
        // Already waking (the wake-up animation runs): one wake is enough.
        if (IsInvoking("MoveAfterSleep")) return;
        // MoveAfterSleep reads this when the wake-up ends and then walks to lastNoisePosition
        // instead of going idle.
        lastTarget = RodTarget::NOISE;
        // The sleep timer must go before the direct call, or it would run FinishSleeping a second
        // time.
        CancelInvoke("FinishSleeping");
        FinishSleeping();
        return;
    }
    destination = n;
    lastTarget = RodTarget::NOISE;
    needChangeState = true;
    state.Request(RodState::FOLLOWING_LAST_HEARD_POSITION);
    // The else branch also takes in a ghost closer than 2 m, which gets the chance of a plain
    // laugh.
    if (d < 2.f && !ghost) Voice("rod_rude_laugh");
    else if (Draw() > 0.7f) Voice("rod_laugh");
}

// Loops until its routine is stopped, as StopAllRoutines does at a catch or a knock-out.
engine::Routine RodBehaviour::NoiseRoutine() {
    for (;;) {
        // The cap is applied here and not when noise is added, so the sum can stand above it until
        // the next tick: 100 drops to 40, not to 96.5.
        if (currentNoiseSum > 0) currentNoiseSum = engine::Clamp(currentNoiseSum - kNoiseDecay, 0.f, kNoiseSumCap);
        co_await engine::WaitForSeconds(1.f);
    }
}

void RodBehaviour::StopRodSounds() { engine::World::Current().Service<engine::AudioService>().StopBus("ROD"); }

// Returns 0 without an animator, so FinishSleeping and FinishHit then schedule their next step
// with no delay.
float RodBehaviour::CurrentStateLength() const {
    auto* a = anim_.get();
    return a ? a->currentStateLength() : 0.f;
}

// Electric shots can end in a ragdoll, while other hits wake a sleeper or lead to the HIT state.
// The effect object is switched on before the state test, so it shows even when the shot changes
// nothing else.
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
    // Crouching or attacking, the antagonist cries out but neither wakes nor staggers.
    if (standupState == StandUpState::CROUCH || s == RodState::ATTACK) return;
    if (s == RodState::SLEEP) {
        WakeByHit();
        return;
    }
    // HIT is not entered on a ladder or an off-mesh link, where it would break into the climb or
    // crossing.
    if (!onLadder && !traversingOffMeshLink) ChangeState(RodState::HIT);
}

// Wakes the sleeper ahead of its timer. The NOISE target sends it to lastNoisePosition once the
// wake-up animation is over.
void RodBehaviour::WakeByHit() {
    if (IsInvoking("MoveAfterSleep")) return;  // already waking
    lastTarget = RodTarget::NOISE;
    CancelInvoke("FinishSleeping");
    CancelInvoke("SnoreSound");
    FinishSleeping();
}

// A body hit never knocks the antagonist out or staggers it. It wakes a sleeper, and sends an
// awake one that is neither a ghost nor already chasing to the last seen position.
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

// During a catch the blow is heard, but StartRagdoll refuses and the catch goes on.
void RodBehaviour::StartRagDollByHitOnHead() {
    if (state == RodState::SLEEP) lastTarget = RodTarget::NOISE;
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt("hit_strong", transform().position());
    StartRagdoll();
}

// A sleeping or crouching antagonist drops at once. A standing one plays the stunned clip for 3 s
// first, already in state DEAD, so noises and hits find it knocked out.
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
    // Must run before the Invoke below, because it cancels every pending timer and would take the
    // delayed StartRagdoll with it.
    ConfigDied();
    // The capsule has just been disabled, so the bones' colliders stand in for it while the body
    // is still upright.
    for (auto& bone : ragdollJoints)
        if (auto* rb = bone.rb.get())
            if (auto* c = rb->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (auto* a = anim_.get()) a->CrossFade("stunned", 0.3f);
    Invoke("StartRagdoll", 3.f, [this] { StartRagdoll(); });
}

// Common entry into the knock-out: movement, tweens, routines, timers and the capsule all stop.
// The standing electric path passes here twice, at the stun and again at the fall. Callers start
// their own routine or timer afterwards.
void RodBehaviour::ConfigDied() {
    engine::Tween::Kill(gameObject());
    canMove = false;
    StopAllRoutines();
    CancelInvoke();
    state.Request(RodState::DEAD);
    SetCapsuleEnabled(false);
}

// Drops the body and schedules its recovery. A catch is not interrupted, since the player would
// stay frozen with nobody to end it.
void RodBehaviour::StartRagdoll() {
    if (state == RodState::ATTACK) return;
    // A running animator would go on writing the bones' poses against the physics.
    if (auto* a = anim_.get()) a->SetEnabled(false);
    // Has to be tested before ConfigDied sets DEAD. After the 3 s stun the state is DEAD already,
    // so sleepTime keeps the value it had; the other ways in get 60 s.
    if (state != RodState::DEAD) sleepTime = 60.f;
    engine::World::Current().Service<engine::AudioService>().StopSoundsOf(gameObject());
    if (auto* p = player.get(); p && p->knowFollowedByEnemie) p->knowFollowedByEnemie = false;
    if (auto* m = MessagesManager::instance.get()) m->ShowLocalizedMessage("message_hit_rod", 10.f);
    ConfigDied();
    SetBonesFree(true);
    SetPlayerCollisionWithBones(true);
    StopRoutine("FinishRagDoll");
    // Started after ConfigDied, whose StopAllRoutines would end it. sleepTime is passed by value,
    // so changing it later does not alter this wait.
    StartRoutine("FinishRagDoll", FinishRagDoll(sleepTime));
}

// Waits out the knock-out, stands the body up, clears what the interrupted behaviour left behind
// and starts thinking again from IDLE.
engine::Routine RodBehaviour::FinishRagDoll(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    RestoreFromDead();
    // The knock-out may have stopped OpeningDoor halfway with this flag still set, and
    // CheckDoorInFront would then ignore every door from now on.
    openingDoor = false;
    lastDoor = nullptr;
    sawPlayerHiding = false;
    // Times measured since the last sighting start from the recovery, not from before the
    // knock-out.
    lastTimeSeenPlayer = engine::Time::time();
    state.Request(RodState::NONE);
    animState = RodAnimation::NONE;
    ChangeState(RodState::IDLE);
    // Only the think restarts: the noise sum stays where the knock-out left it.
    StartRoutine("DoingIA", DoingIA());
}

// Undoes StartRagdoll: finds a place to stand, moves there, then pins the bones back into their
// captured pose and gives control to the animator.
void RodBehaviour::RestoreFromDead() {
    SetCapsuleEnabled(true);
    // The body stands up on the floor under its first bone; with no floor within 1 m
    // below it, it comes back at a start position.
    engine::Vec3 from = transform().position() + engine::Vec3{0, 0.5f, 0};
    // The loose bones may have travelled away from the antagonist's own transform, so the first
    // one tells where the body lies. Without it the ray starts 0.5 m above the transform.
    if (!ragdollJoints.empty())
        if (auto* first = ragdollJoints.front().rb.get()) from = first->transform().position();
    engine::RayQuery down;
    down.origin = from;
    down.direction = {0, -1, 0};
    down.maxDistance = kFloorRayLength;
    down.layerMask = layersToCheckDoors;
    std::optional<engine::Vec3> at;
    if (auto hit = engine::Physics::Raycast(down)) at = hit->point;
    if (!at)
        if (auto* scene = RodSceneController::instance.get(); scene && !scene->startPositions.empty()) {
            auto& rng = engine::World::Current().random("rod");
            // The list is known not to be empty, and the index must stay below its size. An empty
            // entry leaves the position unset.
            auto& pick = scene->startPositions[static_cast<size_t>(rng.Range(0, static_cast<int>(scene->startPositions.size())))];
            if (pick) at = pick->transform().position();
        }
    // With neither a floor nor a start position, the antagonist gets up where its transform
    // stands.
    Teleport(at.value_or(transform().position()));
    if (auto* a = anim_.get()) a->SetEnabled(true);
    SetBonesFree(false);
    SetPlayerCollisionWithBones(false);
    SetAnimation(RodAnimation::IDLE, false);
}

// Captures the pose that SetBonesFree(false) restores and the lengths that FixedUpdate enforces.
// It therefore has to run while the body is in its proper pose, before any fall.
void RodBehaviour::UpdateRagDollInfo() {
    // -1 marks a bone that hangs from nothing: the first one, an empty entry, or one whose parent
    // entry is empty. FixedUpdate skips these.
    boneParent_.assign(ragdollJoints.size(), -1);
    boneLength_.assign(ragdollJoints.size(), 0.f);
    for (size_t i = 0; i < ragdollJoints.size(); ++i) {
        auto& bone = ragdollJoints[i];
        auto* rb = bone.rb.get();
        if (!rb) continue;
        bone.localpos = rb->transform().localPosition;
        bone.localeuler = rb->transform().localEulerAngles();
        rb->isKinematic = true;
        rb->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
        if (i == 0) continue;
        int parent = 0;
        // Climbs the hierarchy to the nearest ancestor that is itself a listed bone, passing over
        // unlisted objects between them. The search covers entries before i only, so a parent must
        // be listed ahead of its children; a bone with no such ancestor hangs from entry 0.
        for (auto* t = rb->transform().parent(); t; t = t->parent()) {
            auto it = std::find_if(ragdollJoints.begin(), ragdollJoints.begin() + static_cast<long>(i),
                                   [t](const RagDollItem& b) { return b.rb && &b.rb->transform() == t; });
            if (it != ragdollJoints.begin() + static_cast<long>(i)) {
                parent = static_cast<int>(it - ragdollJoints.begin());
                break;
            }
        }
        auto* up = ragdollJoints[static_cast<size_t>(parent)].rb.get();
        if (!up) continue;
        boneParent_[i] = parent;
        boneLength_[i] = engine::Vec3::Distance(rb->transform().position(), up->transform().position());
    }
    // Comes last because it reads the parents found above.
    IgnoreOwnContacts();
}

// Switches off contacts that would make the body fight itself: bone against capsule, and bone
// against the bone it hangs from. Bones that are not direct neighbours still collide.
void RodBehaviour::IgnoreOwnContacts() {
    auto bodyCollider = [](const engine::Rigidbody* rb) -> engine::Collider* {
        return rb ? rb->gameObject().GetComponent<engine::Collider>() : nullptr;
    };
    auto* capsule = GetComponent<engine::CharacterController>();
    for (size_t i = 0; i < ragdollJoints.size(); ++i) {
        auto* collider = bodyCollider(ragdollJoints[i].rb.get());
        if (!collider) continue;
        // The capsule walks through its own bones.
        if (capsule) engine::Physics::IgnoreCollision(*collider, *capsule);
        // Jointed neighbours do not push each other apart.
        if (i < boneParent_.size() && boneParent_[i] >= 0)
            if (auto* up = bodyCollider(ragdollJoints[static_cast<size_t>(boneParent_[i])].rb.get()))
                engine::Physics::IgnoreCollision(*collider, *up);
    }
}

// Hands the bones to physics or takes them back. The flag also turns the joint correction in
// FixedUpdate on and off.
void RodBehaviour::SetBonesFree(bool free) {
    ragdollFree_ = free;
    for (auto& bone : ragdollJoints) {
        auto* rb = bone.rb.get();
        if (!rb) continue;
        if (auto* c = rb->gameObject().GetComponent<engine::Collider>(); c && free) c->SetEnabled(true);
        // Back to the captured pose with no speed left, so the next fall does not begin with the
        // motion of the last one.
        if (!free) {
            rb->transform().localPosition = bone.localpos;
            rb->transform().setLocalEulerAngles(bone.localeuler);
            rb->setVelocity({});
            rb->setAngularVelocity({});
        }
        rb->isKinematic = !free;
        // Continuous detection keeps fast falling bones from passing through thin floors between
        // two steps; pinned bones do not need its cost.
        rb->collisionDetectionMode =
            free ? engine::CollisionDetectionMode::Continuous : engine::CollisionDetectionMode::Discrete;
    }
}

void RodBehaviour::FixedUpdate() {
    if (!ragdollFree_) return;
    // The joints: a bone that drifted farther from the bone it hangs from than its
    // captured distance is pulled back to it and loses its speed away from it.
    for (size_t i = 1; i < ragdollJoints.size() && i < boneParent_.size(); ++i) {
        if (boneParent_[i] < 0) continue;
        auto* rb = ragdollJoints[i].rb.get();
        auto* up = ragdollJoints[static_cast<size_t>(boneParent_[i])].rb.get();
        if (!rb || !up) continue;
        const engine::Vec3 anchor = up->transform().position();
        const engine::Vec3 d = rb->transform().position() - anchor;
        const float length = d.magnitude();
        // The 1 mm margin leaves tiny stretches alone, and the second test avoids dividing by a
        // length near zero. A bone closer than its captured length is not pushed out.
        if (length <= boneLength_[i] + 1e-3f || length < 1e-6f) continue;
        const engine::Vec3 axis = d * (1.f / length);
        // Say the captured length is 0.4, the parent rests at the origin and the bone is at
        // (0,-0.5,0): it returns to (0,-0.4,0). With velocity (1,-3,0), away is 3 and (1,0,0)
        // remains, so the sideways swing survives.
        rb->transform().setPosition(anchor + axis * boneLength_[i]);
        const engine::Vec3 v = rb->velocity();
        const engine::Vec3 rel = v - up->velocity();
        const float away = rel.x * axis.x + rel.y * axis.y + rel.z * axis.z;
        if (away > 0) rb->setVelocity(v - axis * away);
    }
}

void RodBehaviour::SetPlayerCollisionWithBones(bool collision) {
    // Only with both layers in the project's table: an unknown name must not switch
    // the Default layer off against itself.
    const int bones = engine::LayerMask::NameToLayer("RodBone");
    const int players = engine::LayerMask::NameToLayer("Player");
    if (bones < 0 || players < 0) return;
    // Acts on the two layers as a whole, not on this body alone, and the flag is inverted because
    // the call says what to ignore.
    engine::Physics::IgnoreLayerCollision(bones, players, !collision);
}

void RodBehaviour::DisableElectricEffect() {
    if (auto* e = electricEffect.get()) e->SetActive(false);
}

// Schedules itself again after 10 to 15 s, but only when the draw is above 0.5; otherwise the
// snoring ends here. The state test stops a timer that outlived the sleep.
void RodBehaviour::SnoreSound() {
    if (state != RodState::SLEEP) return;
    Voice("rod_snore");
    if (Draw() > 0.5f) Invoke("SnoreSound", engine::World::Current().random("rod").Range(10.f, 15.f), [this] { SnoreSound(); });
}

// Begins the wake-up, whether from the timer, a noise or a hit. The state stays SLEEP until
// MoveAfterSleep runs, and that pending timer is what AddNoise and WakeByHit check to see that
// waking is under way.
void RodBehaviour::FinishSleeping() {
    canMove = false;
    SetCapsuleEnabled(true);
    maxSpeed = 0;
    if (auto* a = anim_.get()) a->CrossFade("end_sleep", 0.2f);
    // With the state still SLEEP, a pending snore would pass its own test and sound over the
    // waking voice.
    CancelInvoke("SnoreSound");
    engine::World::Current().Service<engine::AudioService>().StopAllOfSound("rod_snore");
    Voice("rod_talk_awake");
    Invoke("MoveAfterSleep", CurrentStateLength(), [this] { MoveAfterSleep(); });
}

// Same shape as FinishSleeping: movement is held while the closing clip plays, and the follow-up
// timer picks the next state.
void RodBehaviour::FinishHit() {
    canMove = false;
    SetCapsuleEnabled(true);
    maxSpeed = 0;
    if (auto* a = anim_.get()) a->CrossFade("end_hit", 0.2f);
    Invoke("MoveAfterHit", CurrentStateLength(), [this] { MoveAfterHit(); });
}

// Chooses what comes after waking or a hit: the last heard noise if that was the last target,
// otherwise IDLE.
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
