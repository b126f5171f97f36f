/*
 * Drives the antagonist through a timed loop of sensing, deciding and moving. DoingIA calls IA,
 * where Sense fills perception, Decide picks a state or destination from it, and a locomotion step
 * follows. Walks begin in two stages: the destination is set and the state requested, then
 * OnPathComplete runs the state's entry actions through ChangeState. OnTargetReached chooses what
 * follows an arrival, while idling and looking around end by timer. Awake leaves the object
 * inactive, and ResetRod clears all state and starts the routines.
 */
#include "Actors/RodBehaviour.h"

#include <cmath>

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/Noise.h"
#include "Actors/RodDoor.h"
#include "Actors/PlayerController.h"
#include "Actors/RodSceneController.h"
#include "Actors/WaypointBehaviour.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/GameplayReport.h"
#include "Flow/MessagesManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

// A vector too short to normalise becomes +Z, so callers get a unit vector in every case.
engine::Vec3 Normalized(engine::Vec3 v) {
    float m = v.magnitude();
    return m > 1e-6f ? v * (1.f / m) : engine::Vec3{0, 0, 1};
}

float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
    a = Normalized(a);
    b = Normalized(b);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    float d = engine::Clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.f, 1.f);
    return std::acos(d) * 180.f / kPi;
}

// Without a game manager the mode counts as NORMAL.
GameMode SelectedMode() {
    auto* gm = GameManager::instance.get();
    return gm ? gm->selectedGameMode : GameMode::NORMAL;
}

// No zone at all counts as accessible, so a player outside any zone can still be seen and chased.
bool IsAccessible(const WayPointsZoneBehaviour* zone) { return !zone || zone->IsAccesible(); }

// The player's points the antagonist reads; the body position stands in for a missing one.
engine::Vec3 PlayerFeet(const PlayerController& p) {
    if (auto* f = p.feetPosition.get()) return f->transform().position();
    return p.transform().position();
}
engine::Vec3 PlayerEyes(const PlayerController& p) {
    if (auto* e = p.eyes.get()) return e->transform().position();
    return p.transform().position() + engine::Vec3{0, p.distanceBetweenEyesAndFeet, 0};
}

}  // namespace

void RodBehaviour::Describe(engine::TypeDescriber<RodBehaviour>& f) {
    f.instance(&RodBehaviour::instance, engine::InstancePolicy::NewerDestroysOlder);
    f.field("eyesTrans", &RodBehaviour::eyesTrans);
    f.field("layersToCheckifSeePlayer", &RodBehaviour::layersToCheckifSeePlayer);
    f.field("layersToCheckDoors", &RodBehaviour::layersToCheckDoors);
    f.field("layersCheckCrawl", &RodBehaviour::layersCheckCrawl);
    f.field("distanceToSeePlayer", &RodBehaviour::distanceToSeePlayer);
    f.field("timeEachIAUpdate", &RodBehaviour::timeEachIAUpdate);
    f.field("sleepTime", &RodBehaviour::sleepTime);
    f.field("predictionTime", &RodBehaviour::predictionTime);
    f.field("logs", &RodBehaviour::logs);
    f.field("cameraPositionCatchPlayer", &RodBehaviour::cameraPositionCatchPlayer);
    f.field("cameraPositionCatchPlayerCrouch", &RodBehaviour::cameraPositionCatchPlayerCrouch);
    f.field("freezeParticles", &RodBehaviour::freezeParticles);
    f.field("electricEffect", &RodBehaviour::electricEffect);
    f.field("ragdollJoints", &RodBehaviour::ragdollJoints);
    f.method("StartFreezeParticles", &RodBehaviour::StartFreezeParticles);
    f.method("FinishedFreezingPlayer", &RodBehaviour::FinishedFreezingPlayer);
    f.method("PlayStepSound", &RodBehaviour::PlayStepSound);
}

void RodBehaviour::Awake() {
    NavAgent::Awake();
    engine::DontDestroyOnLoad(gameObject());
    Noise::SetListener(*this, [this](engine::Vec3 p, float r, const std::string& tag) { AddNoise(p, r, tag); });
    anim_ = GetComponent<engine::Animator>();
    // Far enough back that the prediction window in Decide has already run out: with the clock at
    // 0 the gap is 20, against windows of at most 6.
    lastTimeSeenPlayer = -20.f;
    // Stays off until DoingIA has made its first wait.
    canSearch = false;
    player = PlayerController::instance.get();
    UpdateRagDollInfo();
    SetPlayerCollisionWithBones(false);
    UpdateGameMode();
    gameObject().SetActive(false);
}

// Ghost mode makes CanSeePlayer, PlayerInFOV and CanAttackPlayerDoubleCheck all answer false.
void RodBehaviour::UpdateGameMode() { ghost = SelectedMode() == GameMode::GHOST; }

// The states in which the antagonist neither thinks nor follows its paths' events.
bool RodBehaviour::Occupied() const {
    return state == RodState::ATTACK || state == RodState::SLEEP || state == RodState::DEAD || state == RodState::HIT;
}

// Each call takes a new number from the "rod" stream, so two tests in a row are separate draws.
// The timers and speeds drawn with Range use the same stream, and an added or removed call shifts
// the choices after it.
float RodBehaviour::Draw() { return engine::World::Current().random("rod").Value(); }

engine::Vec3 RodBehaviour::EyesPosition() const {
    if (auto* e = eyesTrans.get()) return e->transform().position();
    return transform().position() + engine::Vec3{0, 1.5f, 0};
}

engine::Vec3 RodBehaviour::EyesForward() const {
    if (auto* e = eyesTrans.get()) return e->transform().forward();
    return transform().forward();
}

void RodBehaviour::Voice(const char* group) {
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt(group, EyesPosition());
}

// Returns the tag of what the ray meets first, or nullopt when nothing lies within length. Only
// the direction comes from the two points: the reach is length, so the ray may stop short of the
// target or pass beyond it.
std::optional<std::string> RodBehaviour::FirstHitTag(engine::Vec3 from, engine::Vec3 to, float length,
                                                     const engine::LayerMask& mask) const {
    if (engine::PhysicsWorld::Current().colliderCount() == 0) {
        // A world without physics geometry has nothing to stand in the way: the ray
        // reaches the player when he is within its length.
        auto* p = player.get();
        if (!p || engine::Vec3::Distance(from, to) > length) return std::nullopt;
        return p->gameObject().tag;
    }
    auto* hit = FirstHit(from, to - from, length, mask, false);
    if (!hit) return std::nullopt;
    return hit->tag;
}

void RodBehaviour::SetCapsuleEnabled(bool on) {
    // The flag is kept even when the object has no character controller.
    capsuleEnabled = on;
    if (auto* c = GetComponent<engine::CharacterController>()) c->SetEnabled(on);
}

void RodBehaviour::ApplyCapsule() {
    if (auto* c = GetComponent<engine::CharacterController>()) {
        c->height = capsuleHeight;
        c->center = capsuleCenter;
        // Height and centre are plain writes, so the controller is told of the new shape after
        // both are set.
        c->ShapeChanged();
    }
}

// ---- Think ------------------------------------------------------------------------------

void RodBehaviour::IA() {
    if (Occupied()) return;
    Sense();
    Decide();
    // Checked again because Decide may just have started an attack, and an occupied antagonist
    // must not take a step.
    if (!Occupied() && state != RodState::NONE) LocomotionStep();
}

void RodBehaviour::Sense() {
    if (!player) player = PlayerController::instance.get();
    // Cleared on each pass, so without a player nothing from the previous one is left for Decide.
    perception = {};
    auto* p = player.get();
    if (!p) return;
    perception.havePlayer = true;
    perception.playerFeet = PlayerFeet(*p);
    perception.distanceToPlayer = engine::Vec3::Distance(perception.playerFeet, feetPosition());
    perception.playerZoneAccessible = IsAccessible(p->currentZone.get());
    perception.playerDriving = p->driving;
    perception.playerOnLadder = p->onLadder;
    perception.canSeePlayer = CanSeePlayer();
    perception.playerInFov = PlayerInFOV();
    float catchRadius = p->driving ? kCatchRadiusDriving : kCatchRadius;
    // The two extra rays are cast only when the player is seen and close enough to be caught; in
    // other cases the check stays at its cleared value.
    if (perception.canSeePlayer && perception.distanceToPlayer < catchRadius)
        perception.catchDoubleCheck = CanAttackPlayerDoubleCheck();
}

// Casts one ray from the eyes to a point 0.1 below the player's eyes and asks whether he is the
// first thing hit. While he drives, hitting the motorbike counts too. Facing plays no part here;
// PlayerInFOV covers that.
bool RodBehaviour::CanSeePlayer() {
    auto* p = player.get();
    if (ghost || !p || !IsAccessible(p->currentZone.get())) return false;
    engine::Vec3 target = PlayerEyes(*p) - engine::Vec3{0, 0.1f, 0};
    auto tag = FirstHitTag(EyesPosition(), target, distanceToSeePlayer, layersToCheckifSeePlayer);
    return tag && (*tag == "Player" || (p->driving && *tag == "Motorbike"));
}

bool RodBehaviour::PlayerInFOV() {
    auto* p = player.get();
    if (ghost || !p || !IsAccessible(p->currentZone.get())) return false;
    // Up to 90 degrees either way, which is everything in front of the eyes; a player exactly to
    // the side still counts.
    return AngleBetween(EyesForward(), p->transform().position() - EyesPosition()) <= 90.f;
}

// Casts two rays from points 0.15 to each side of the eyes, and both must meet the player within
// 1.8. A door edge or corner that covers just one side therefore prevents the catch. It also
// requires the agent to be on the last part of its path.
bool RodBehaviour::CanAttackPlayerDoubleCheck() {
    auto* p = player.get();
    if (ghost || !p || !IsAccessible(p->currentZone.get()) || !isOnLastPart()) return false;
    engine::Vec3 target = PlayerEyes(*p) - engine::Vec3{0, 0.3f, 0};
    engine::Vec3 left = eyesTrans ? eyesTrans->transform().right() * -1.f : transform().right() * -1.f;
    for (float side : {0.15f, -0.15f}) {
        auto tag = FirstHitTag(EyesPosition() + left * side, target, 1.8f, layersToCheckifSeePlayer);
        if (!tag || *tag != "Player") return false;
    }
    return true;
}

// Works from the perception snapshot and the current state. Starting a chase takes sight and field
// of view together; once the chase is on, sight alone keeps it going.
void RodBehaviour::Decide() {
    const RodPerception& s = perception;
    if (Occupied()) return;
    if (!s.havePlayer) return;
    distanceToPlayer = s.distanceToPlayer;
    canSeePlayer = s.canSeePlayer;
    playerInFov = s.playerInFov;
    if (canSeePlayer && playerInFov && state != RodState::FOLLOWING_PLAYER) ChangeState(RodState::FOLLOWING_PLAYER);
    if (state != RodState::FOLLOWING_PLAYER) return;
    float catchRadius = s.playerDriving ? kCatchRadiusDriving : kCatchRadius;
    // Losing sight of a player on a ladder widens the window, so the chase goes on for up to 6 s
    // after the last sighting.
    if (!canSeePlayer && s.playerOnLadder) {
        if (logs) engine::Log::Debug("ha dejado de ver al player justo cuando esta onLadder");
        predictionTime = 6.f;
    }
    if (canSeePlayer) {
        destination = s.playerFeet;
        // A driving player is caught by distance alone, with the wider radius; on foot the two-ray
        // check must pass too.
        if (distanceToPlayer < catchRadius && (s.catchDoubleCheck || s.playerDriving)) AttackPlayer();
        return;
    }
    // For a short time after losing sight the chase still heads for the player's real position.
    // With a last sighting at 10 and a window of 2, at 11.5 the destination is his feet; at 12.5
    // the antagonist goes once to where the player is then, or idles if that zone is not
    // accessible.
    if (engine::Time::time() - lastTimeSeenPlayer > predictionTime) {
        if (s.playerZoneAccessible) StartFollowingLastSeenPosition();
        else ChangeState(RodState::IDLE);
    } else {
        destination = s.playerFeet;
    }
}

// ---- States -----------------------------------------------------------------------------

void RodBehaviour::AbortDoorOpening() {
    openingDoor = false;
    if (auto* door = dynamic_cast<RodDoor*>(lastDoor.get()))
        if (auto* c = door->DoorCollider()) c->SetTrigger(false);
    StopRoutine("OpeningDoor");
}

// Runs the entry actions even when the new state equals the current one, and OnPathComplete relies
// on that. ATTACK and DEAD refuse every change made here; leaving them takes a direct state
// request, as in ResetRod.
void RodBehaviour::ChangeState(RodState newState) {
    if (state == RodState::ATTACK || state == RodState::DEAD) return;
    AbortDoorOpening();
    // There is no point in looking around with the player in plain view, so a new walk is started
    // in place of the requested state.
    if (newState == RodState::LOOKING_AROUND && canSeePlayer && playerInFov) {
        StartRandomWay();
        if (Draw() > 0.7f) Voice("rod_rude_laugh");
        else if (Draw() > 0.7f) Voice("rod_rude_talk");
        return;
    }
    needChangeState = false;
    state.Request(newState);
    // Before the entry actions, because SLEEP starts tweens of its own there. A tween left from
    // the old state would keep pulling the body.
    engine::Tween::Kill(transform().gameObject());
    EnterActions(newState);
}

// Sets movement, reach, animation, voice and timer for a state just entered. Walking states also
// record lastTarget, which StartRandomWay reads later to choose a zone.
void RodBehaviour::EnterActions(RodState s) {
    const GameMode mode = SelectedMode();
    switch (s) {
        case RodState::IDLE:
            canMove = false;
            endReachedDistance = 0.3f;
            SetAnimation(RodAnimation::IDLE, false);
            // Entering the state again while its timer runs must not start a second one; the other
            // timed states have the same guard.
            if (!IsInvoking("FinishIdle")) {
                if (Draw() > 0.85f) {
                    Voice(Draw() > 0.5f ? "rod_talk" : "rod_singing");
                    Invoke("FinishIdle", 12.f, [this] { FinishIdle(); });
                } else {
                    Invoke("FinishIdle", static_cast<float>(engine::World::Current().random("rod").Range(3, 5)),
                           [this] { FinishIdle(); });
                }
            }
            break;
        case RodState::LOOKING_AROUND:
            canMove = false;
            endReachedDistance = 0.3f;
            SetAnimation(RodAnimation::LOOKING, false);
            if (!IsInvoking("FinishLookingAround")) Invoke("FinishLookingAround", 3.f, [this] { FinishLookingAround(); });
            break;
        case RodState::FOLLOWING_PLAYER:
            canMove = true;
            endReachedDistance = 0.3f;
            // Drawn anew for each chase, which also ends the longer window set for a ladder.
            predictionTime = engine::World::Current().random("rod").Range(1.5f, 3.f);
            // GHOST and NORMAL chase at a fast walk; the other modes run.
            SetAnimation(mode == GameMode::GHOST || mode == GameMode::NORMAL ? RodAnimation::WALK_FAST : RodAnimation::RUN,
                         false);
            if (Draw() > 0.5f) Voice(distanceToPlayer < 4.f ? "rod_rude_laugh" : "rod_laugh");
            lastTarget = RodTarget::PLAYER;
            break;
        case RodState::FOLLOWING_LAST_SEEN_POSITION:
            canMove = true;
            endReachedDistance = 0.3f;
            lastTarget = RodTarget::LAST_SEEN_PLAYER_POSITION;
            SetAnimation(mode == GameMode::NORMAL ? RodAnimation::WALK_FAST : RodAnimation::RUN, false);
            break;
        case RodState::FOLLOWING_LAST_HEARD_POSITION:
            canMove = true;
            endReachedDistance = 0.6f;
            lastTarget = RodTarget::NOISE;
            if (Draw() > 0.5f && Draw() > 0.8f) Voice("rod_laugh");
            SetAnimation(RodAnimation::WALK_FAST, false);
            break;
        case RodState::RANDOM_WAY:
            isStopped = false;
            canMove = true;
            endReachedDistance = 0.3f;
            lastTarget = RodTarget::RANDOM;
            SetAnimation(RodAnimation::WALK, false);
            break;
        case RodState::SLEEP:
            canMove = false;
            endReachedDistance = 0.3f;
            SetCapsuleEnabled(false);
            if (!IsInvoking("FinishSleeping")) {
                // Glides onto the way point's position and rotation so that the sleeping pose
                // lines up with it; without a way point he sleeps where he stands.
                if (auto* wp = lastWaypoint.get()) {
                    engine::Tween::Move(transform(), wp->transform().position(), 0.3f).SetTarget(gameObject());
                    engine::Tween::Rotate(transform(), wp->transform().rotation(), 0.3f).SetTarget(gameObject());
                }
                Voice("rod_talk_sleep");
                if (auto* m = MessagesManager::instance.get()) m->ShowLocalizedMessage("message_sleep_rod", 10.f);
                SetAnimation(RodAnimation::SLEEP, false);
                auto& rng = engine::World::Current().random("rod");
                Invoke("SnoreSound", rng.Range(5.f, 10.f), [this] { SnoreSound(); });
                // Truncated to whole seconds: a draw of 37.8 gives 37. The hit timer below does
                // the same.
                Invoke("FinishSleeping", std::trunc(rng.Range(30.f, 45.f)), [this] { FinishSleeping(); });
            }
            break;
        case RodState::HIT:
            canMove = false;
            endReachedDistance = 0.3f;
            if (!IsInvoking("FinishHit")) {
                SetAnimation(RodAnimation::HIT, false);
                Invoke("FinishHit", std::trunc(engine::World::Current().random("rod").Range(6.f, 10.f)),
                       [this] { FinishHit(); });
            }
            break;
        default:
            break;
    }
}

void RodBehaviour::FinishIdle() {
    // The timer is not cancelled by a state change, so it may fire in another state, where it must
    // do nothing.
    if (state == RodState::IDLE) StartRandomWay();
    else if (logs) engine::Log::Debug("no está en idle");
}

void RodBehaviour::FinishLookingAround() {
    if (state != RodState::LOOKING_AROUND) return;
    if (Draw() > 0.7f) ChangeState(RodState::IDLE);
    else StartRandomWay();
}

// Picks a zone by what was followed last: after a plain random walk any zone will do, after a
// player or a noise one connected to the current zone. It then hands a random way point of that
// zone to the overload below. Without a zone or way point it returns with state and destination
// unchanged.
void RodBehaviour::StartRandomWay() {
    auto* scene = RodSceneController::instance.get();
    WayPointsZoneBehaviour* zone = nullptr;
    auto connection = [&] { return scene ? scene->GetRandomZoneConnection(currentZone.get()) : nullptr; };
    switch (lastTarget) {
        case RodTarget::PLAYER:
            if (Draw() > 0.8f) Voice("rod_rude_laugh");
            zone = connection();
            break;
        case RodTarget::RANDOM:
            zone = scene ? scene->GetRandomZone() : nullptr;
            if (Draw() > 0.85f) Voice("rod_talk");
            if (Draw() > 0.8f) Voice("rod_singing");
            break;
        case RodTarget::NOISE:
            if (Draw() > 0.85f) Voice("rod_talk");
            if (Draw() > 0.85f) Voice("rod_singing");
            zone = connection();
            break;
        case RodTarget::LAST_SEEN_PLAYER_POSITION:
            zone = connection();
            if (Draw() > 0.95f) Voice("rod_talk");
            else if (Draw() > 0.95f) Voice("rod_rude_talk");
            else if (Draw() > 0.95f) Voice("rod_laugh");
            else if (Draw() > 0.95f) Voice("rod_rude_laugh");
            break;
        default:
            break;
    }
    if (!zone) {
        if (logs) engine::Log::Debug("zone is null");
        return;
    }
    auto* wp = zone->GetRandomWayPoint();
    if (!wp) {
        engine::Log::Warning("RodBehaviour: zone " + zone->gameObject().name() + " has no way points");
        return;
    }
    StartRandomWay(*wp);
}

// The way point is remembered because its own state decides what happens on arrival, and its pose
// is used for sleeping.
void RodBehaviour::StartRandomWay(WaypointBehaviour& wp) {
    auto* parent = wp.transform().parent();
    engine::World::Current().Service<engine::Trace>().Emit(
        "rod_waypoint",
        {{"waypoint", wp.gameObject().name()}, {"zone", parent ? parent->gameObject().name() : std::string()}});
    lastWaypoint = &wp;
    destination = wp.transform().position();
    // Only the request is made here. Animation and canMove change when OnPathComplete sees this
    // flag and calls ChangeState.
    needChangeState = true;
    state.Request(RodState::RANDOM_WAY);
}

// Copies the player's feet position once, at the moment of the call; later moves do not alter the
// destination. The entry actions wait for the path, as for a random walk.
void RodBehaviour::StartFollowingLastSeenPosition() {
    auto* p = player.get();
    if (!p) return;
    targetPosition = PlayerFeet(*p);
    destination = targetPosition;
    needChangeState = true;
    state.Request(RodState::FOLLOWING_LAST_SEEN_POSITION);
}

void RodBehaviour::OnSawPlayerHidding() {
    auto* p = player.get();
    if (!p || !p->isHidden) return;
    sawPlayerHiding = true;
    // Only the destination changes: the state goes on as it was, now leading to the place's
    // discovery point.
    if (auto* place = p->currentHiddingPlace.get()) destination = place->DiscoverPosition();
}

// Chooses clip, speed and capsule from the animation and the stance. ATTACK blocks every later
// change, even a forced one, until ResetRod clears animState. Force skips just the tests for a
// repeated animation and for being on a ladder.
void RodBehaviour::SetAnimation(RodAnimation next, bool force) {
    if (animState == RodAnimation::ATTACK) return;
    if (!force && (next == animState || onLadder)) return;
    animState = next;
    const bool crouched = standupState == StandUpState::CROUCH;
    // The capsule follows the stance, so a crouched body fits under low passages.
    capsuleHeight = crouched ? 0.4f : 1.55f;
    capsuleCenter = crouched ? engine::Vec3{0, 0.28f, 0} : engine::Vec3{0, 0.75f, 0};
    ApplyCapsule();
    const GameMode mode = SelectedMode();
    std::string clip;
    // Left empty by clips that set no pace, such as idle or looking; maxSpeed then keeps its
    // previous value.
    std::optional<float> speed;
    switch (next) {
        case RodAnimation::IDLE:
            clip = crouched ? "idle_crouch" : "idle_normal";
            lastIdle = clip;
            break;
        case RodAnimation::RUN:
            clip = crouched ? "walk_crouch" : "run";
            // Standing he runs at 2.8; crouched at 0.8, or 1.5 in EXTREME mode.
            speed = crouched ? (mode == GameMode::EXTREME ? 1.5f : 0.8f) : 2.8f;
            break;
        case RodAnimation::WALK:
            clip = crouched ? "walk_crouch" : "walk_slow";
            speed = crouched ? 0.8f : 0.7f;
            break;
        case RodAnimation::ATTACK: clip = crouched ? "attack_crouch" : "attack"; break;
        case RodAnimation::OPENING: clip = crouched ? "idle_crouch" : "open_single_door"; break;
        case RodAnimation::LOOKING:
            clip = crouched ? "idle_crouch" : "idle_look";
            if (Draw() > 0.75f) Voice("rod_look");
            break;
        case RodAnimation::WALK_FAST:
            clip = crouched ? "walk_crouch" : "walk_fast";
            speed = crouched ? 0.8f : 1.5f;
            break;
        case RodAnimation::SCARE: clip = "scare"; break;
        case RodAnimation::SLEEP:
            clip = "start_sleep";
            speed = 0.f;
            break;
        case RodAnimation::HIT:
            clip = crouched ? "idle_crouch" : "start_hit";
            speed = 0.f;
            break;
        case RodAnimation::STAIRS_UP:
        case RodAnimation::STAIRS_DOWN:
            // There is no crouched version: clip and speed stay empty, so the current ones carry
            // on.
            if (!crouched) {
                clip = next == RodAnimation::STAIRS_UP ? "stairs_up" : "stairs_down";
                speed = 1.5f;
            }
            break;
        case RodAnimation::NONE: break;
    }
    if (speed) maxSpeed = *speed;
    if (!clip.empty())
        if (auto* a = anim_.get()) a->CrossFade(clip, next == RodAnimation::SCARE ? 1.f : 0.2f);
}

void RodBehaviour::OnEnterNewZone(WayPointsZoneBehaviour& zone) {
    if (logs && player && player->currentZone) {
        auto* scene = RodSceneController::instance.get();
        if (scene && scene->AreConnectedZones(&zone, player->currentZone.get())) engine::Log::Debug("esconderse!!");
    }
    // Traced only when the zone really changes, as the method may be called again for the same
    // one.
    if (currentZone.get() != &zone)
        engine::World::Current().Service<engine::Trace>().Emit("rod_zone", {{"zone", zone.gameObject().name()}});
    currentZone = &zone;
}

// Within 0.5 of height the points count as one floor and the flat distance is used; beyond that
// the full distance gets 2 added, so targets on another floor rank as farther. From the origin,
// (3, 0.4, 4) gives 5, while (3, 1, 4) gives about 7.1.
float RodBehaviour::GetDistanceBetween(engine::Vec3 f, engine::Vec3 t) {
    if (std::fabs(f.y - t.y) <= 0.5f) return std::hypot(f.x - t.x, f.z - t.z);
    return engine::Vec3::Distance(f, t) + 2.f;
}

// ---- Agent hooks ----------------------------------------------------------------------------

void RodBehaviour::OnPathComplete(bool success) {
    NavAgent::OnPathComplete(success);
    if (Occupied()) return;
    // The state was already requested when the walk was planned; this call runs its entry actions
    // now that a path exists.
    if (success && needChangeState) ChangeState(state);
    else if (!success && logs)
        engine::Log::Debug(std::string("Ha fallado calcular el path para el desiredState:") +
                           std::string(engine::EnumName(state.current())));
}

void RodBehaviour::OnTargetReached() {
    // Cleared before the next state is chosen, because the entry actions of a walking state turn
    // it on again. After StartRandomWay he waits here until the new path is ready.
    canMove = false;
    if (Occupied()) {
        NavAgent::OnTargetReached();
        return;
    }
    if (logs) engine::Log::Debug("On Target Reached: " + std::string(engine::EnumName(state.current())));
    switch (state.current()) {
        case RodState::FOLLOWING_PLAYER: StartRandomWay(); break;
        case RodState::FOLLOWING_LAST_SEEN_POSITION:
        case RodState::FOLLOWING_LAST_HEARD_POSITION: ChangeState(RodState::LOOKING_AROUND); break;
        // The way point decides what he does on reaching it; without one he idles.
        case RodState::RANDOM_WAY: ChangeState(lastWaypoint ? lastWaypoint->state : RodState::IDLE); break;
        default: break;
    }
    NavAgent::OnTargetReached();
}

void RodBehaviour::Move(engine::Vec3 delta) {
    auto* hud = GameUIManager::instance.get();
    // No movement is applied while a cutscene runs.
    if (hud && hud->cutSceneEnabled) return;
    NavAgent::Move(delta);
}

void RodBehaviour::FinalizeMovement(engine::Vec3 nextPosition, engine::Quat nextRotation) {
    if (state == RodState::DEAD) {
        // A dead body stays where its transform is; the agent's simulated position is pinned to it
        // so the two do not drift apart.
        SetSimulatedPosition(transform().position());
        return;
    }
    NavAgent::FinalizeMovement(nextPosition, nextRotation);
}

// ---- Life cycle -------------------------------------------------------------------------------

void RodBehaviour::ResetRod() {
    if (state == RodState::DEAD) RestoreFromDead();
    SetCapsuleEnabled(true);
    engine::Log::Debug("ResetRod");
    // A FinishIdle timer left running would make the IDLE entry below skip its own.
    CancelInvoke();
    StopAllRoutines();
    openingDoor = false;
    lastDoor = nullptr;
    sawPlayerHiding = false;
    canChangeStandupState = true;
    lastTimeSeenPlayer = engine::Time::time();
    onLadder = false;
    traversingOffMeshLink = false;
    // Lifts the lock that ATTACK puts on SetAnimation, and makes the idle clip count as a change.
    animState = RodAnimation::NONE;
    standupState = StandUpState::STANDUP;
    UpdateGameMode();
    // Requested directly because ChangeState refuses to leave ATTACK or DEAD; from NONE the change
    // to IDLE goes through.
    state.Request(RodState::NONE);
    lastTarget = RodTarget::RANDOM;
    ChangeState(RodState::IDLE);
    StartRoutine("DoingIA", DoingIA());
    StartRoutine("NoiseRoutine", NoiseRoutine());
}

// Thinks for as long as the routine lives; StopAllRoutines ends it. The interval is read again
// each round, so a changed timeEachIAUpdate applies from the next wait.
engine::Routine RodBehaviour::DoingIA() {
    co_await engine::WaitForSeconds(0.25f);
    canSearch = true;
    for (;;) {
        IA();
        co_await engine::WaitForSeconds(timeEachIAUpdate);
    }
}

// Takes him out of play and poses him for the ending. Routines stop and the state becomes NONE so
// that he no longer thinks, and the clip is faded directly, past the checks in SetAnimation. The
// move to the pose follows 0.1 s later.
void RodBehaviour::RodWaitingPlayerForEnding(engine::GameObject* pose) {
    gameObject().SetActive(true);
    StopAllRoutines();
    state.Request(RodState::NONE);
    canMove = false;
    SetCapsuleEnabled(false);
    if (auto* a = anim_.get()) a->CrossFade("sell_treat", 0.5f);
    secretEndingPose = pose;
    Invoke("FixSecretEndingPosition", 0.1f, [this] { FixSecretEndingPosition(); });
}

// The pose is held by reference and checked, as it may be gone by the time the delay is over.
void RodBehaviour::FixSecretEndingPosition() {
    auto* pose = secretEndingPose.get();
    if (!pose) return;
    Teleport(pose->transform().position());
    transform().setRotation(pose->transform().rotation());
}

// Stops thinking and movement until ResetRod starts the routines again. Timers are not cancelled,
// but a pending FinishIdle or FinishLookingAround finds the state NONE and does nothing.
void RodBehaviour::BlockRod() {
    StopAllRoutines();
    state.Request(RodState::NONE);
    canMove = false;
}

void RodBehaviour::DestroyClone() { engine::World::Current().Destroy(gameObject()); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodBehaviour)
