// How the antagonist gets through the level: crawling under low passages, climbing
// ladders and opening the doors in its way.
#include <cmath>

#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/RodBehaviour.h"
#include "Actors/RodDoor.h"
#include "Flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {

// RodDoor is not a Component, so this casts across to the door's other base. It gives null for an
// empty reference or a component that is no door.
RodDoor* DoorOf(engine::Component* c) { return c ? dynamic_cast<RodDoor*>(c) : nullptr; }

// Returns the door and, through holder, the component that implements it. OpenDoor needs the
// component, since lastDoor refers to that and not to the interface. holder is left untouched when
// no door is found.
RodDoor* FindDoor(engine::GameObject& o, engine::Component*& holder) {
    for (const auto& c : o.components())
        if (auto* d = dynamic_cast<RodDoor*>(c.get())) {
            holder = c.get();
            return d;
        }
    return nullptr;
}

// Horizontal unit direction: (3,5,4) becomes (0.6,0,0.8). A vertical or zero vector gives zero
// rather than a division by zero.
engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    float m = v.magnitude();
    return m > 1e-6f ? v * (1.f / m) : engine::Vec3{0, 0, 0};
}

// Without a game manager the mode counts as NORMAL, which is a fast one.
bool FastMode() {
    auto* gm = GameManager::instance.get();
    GameMode m = gm ? gm->selectedGameMode : GameMode::NORMAL;
    return m == GameMode::GHOST || m == GameMode::NORMAL;
}

}  // namespace

engine::GameObject* RodBehaviour::FirstHit(engine::Vec3 from, engine::Vec3 direction, float length,
                                           const engine::LayerMask& mask, bool triggers) const {
    engine::RayQuery q;
    q.origin = from;
    q.direction = direction;
    q.maxDistance = length;
    q.layerMask = mask;
    q.triggers = triggers ? engine::TriggerMode::Include : engine::TriggerMode::Ignore;
    auto hit = engine::Physics::Raycast(q);
    return hit ? &hit->gameObject() : nullptr;
}

bool RodBehaviour::NeedCrawl() {
    const engine::Vec3 body = transform().position();
    // Once down, it stays down while anything lies within 1.5 m above the body, so it does not
    // stand up inside the passage.
    if (standupState == StandUpState::CROUCH) return FirstHit(body, {0, 1, 0}, 1.5f, layersToCheckDoors, true) != nullptr;
    const engine::Vec3 f = Flat(transform().forward());
    // Standing, it crawls when something blocks the way at eye height but the ray 0.4 m above the
    // feet is free. A full wall stops both rays and gives false; a door or the player ahead is no
    // reason to duck.
    auto* above = FirstHit(EyesPosition(), f, 0.6f, layersCheckCrawl, true);
    if (!above || above->CompareTag("Door") || above->CompareTag("Player")) return false;
    if (FirstHit(feetPosition() + engine::Vec3{0, 0.4f, 0}, f, 0.6f, layersCheckCrawl, true)) return false;
    engine::Log::Debug("Detecta encima: " + above->name());
    return true;
}

// Settles stance, ladder animation and doors for one step. It returns false while a ladder is
// being climbed and true for ordinary walking.
bool RodBehaviour::LocomotionStep() {
    if (canChangeStandupState && !traversingOffMeshLink && !onLadder) {
        const bool crawl = NeedCrawl();
        if (crawl != (standupState == StandUpState::CROUCH)) {
            standupState = crawl ? StandUpState::CROUCH : StandUpState::STANDUP;
            canChangeStandupState = false;
            // Holds the new stance for 2 s, so the antagonist does not flicker between standing
            // and crawling at the edge of a passage.
            Invoke("CanChangeStandupState", 2.f, [this] { canChangeStandupState = true; });
            SetAnimation(animState, true);
        }
    }
    const bool stairs = animState == RodAnimation::STAIRS_UP || animState == RodAnimation::STAIRS_DOWN;
    if (traversingOffMeshLink && onLadder && lastLadder) {
        enableRotation = false;
        // The climbing clip is already running, so the turn to the ladder and the choice of clip
        // happen once per climb.
        if (stairs) return false;
        standupState = StandUpState::STANDUP;
        engine::Vec3 yaw{0, lastLadder->transform().rotation().eulerAngles().y, 0};
        engine::Tween::Rotate(transform(), engine::Quat::Euler(yaw), 0.3f).SetTarget(gameObject());
        // The pairing as the rig has it: a target above the feet plays the downward clip.
        SetAnimation(steeringTarget().y > feetPosition().y ? RodAnimation::STAIRS_DOWN : RodAnimation::STAIRS_UP, true);
        return false;
    }
    enableRotation = true;
    // Off the ladder a stairs clip would otherwise keep playing.
    if (stairs) SetAnimation(RodAnimation::WALK, true);
    CheckDoorInFront();
    return true;
}

void RodBehaviour::CheckDoorInFront() {
    if (openingDoor) return;
    const engine::Vec3 from = feetPosition() + engine::Vec3{0, 0.6f, 0};
    auto* hit = FirstHit(from, Flat(steeringTarget() - from), 0.8f, layersToCheckDoors, true);
    if (!hit || !hit->CompareTag("Door")) return;
    engine::Component* holder = nullptr;
    RodDoor* door = FindDoor(*hit, holder);
    // RodInteraction also shuts an open door, so the closed test keeps the antagonist from closing
    // one in its own way.
    if (!door || !door->IsClosedUnlocked() || !door->CanOpenFrom(feetPosition())) return;
    OpenDoor(*holder);
}

void RodBehaviour::OpenDoor(engine::Component& door) {
    if (openingDoor || !DoorOf(&door)) return;
    lastDoor = &door;
    // Raised before the routine starts, so the next steps do not begin opening the same door
    // again.
    openingDoor = true;
    StartRoutine("OpeningDoor", OpeningDoor());
}

engine::Routine RodBehaviour::OpeningDoor() {
    RodDoor* door = DoorOf(lastDoor.get());
    if (!door) co_return;
    // In a hot chase, with the player seen within the last second, the door opens without a stop.
    // Otherwise the antagonist stands for 0.3 + 0.5 s before it and 0.3 s after.
    const bool pause = engine::Time::time() - lastTimeSeenPlayer > 1.f && !door->IsOneDirection();
    if (pause) {
        canMove = false;
        SetAnimation(RodAnimation::IDLE, false);
        co_await engine::WaitForSeconds(0.3f);
        SetAnimation(RodAnimation::OPENING, false);
        co_await engine::WaitForSeconds(0.5f);
    }
    // The door may have gone during the waits, so the reference is resolved again; the pointer
    // from before is not reused.
    if (!(door = DoorOf(lastDoor.get()))) co_return;
    if (auto* c = door->DoorCollider()) c->SetTrigger(true);
    door->RodInteraction();
    if (pause) co_await engine::WaitForSeconds(0.3f);
    canMove = true;
    openingDoor = false;
    // Read after the waits, because the state may have changed while the door was opening.
    const RodState s = state.current();
    if (s == RodState::FOLLOWING_PLAYER || s == RodState::FOLLOWING_LAST_SEEN_POSITION ||
        s == RodState::FOLLOWING_LAST_HEARD_POSITION)
        SetAnimation(FastMode() ? RodAnimation::WALK_FAST : RodAnimation::RUN, false);
    else
        SetAnimation(RodAnimation::WALK, false);
    // On a random walk the door is shut behind it: the second interaction, 2 s later, toggles the
    // one just opened.
    if (s == RodState::RANDOM_WAY) {
        co_await engine::WaitForSeconds(2.f);
        if (!(door = DoorOf(lastDoor.get()))) co_return;
        door->RodInteraction();
    }
    if ((door = DoorOf(lastDoor.get())))
        if (auto* c = door->DoorCollider()) c->SetTrigger(false);
}

// Uses the surface last stored by OnControllerColliderHit; a surface not listed here makes no
// sound.
void RodBehaviour::PlayStepSound() {
    const char* group = lastSurface == "HardSurface"   ? "hardSurface_step"
                        : lastSurface == "StonesFloor" ? "stones_step"
                        : lastSurface == "Grass"       ? "grass_step"
                        : lastSurface == "Water"       ? "water_step"
                                                       : nullptr;
    if (group) engine::World::Current().Service<engine::AudioService>().PlaySoundAt(group, feetPosition());
}

void RodBehaviour::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    lastColliderName = hit.gameObject().name();
    lastSurface = hit.tag();
    auto* rb = hit.rigidbody;
    // Contacts at or below the feet are left out, so standing on a box does not push it. Kinematic
    // bodies and those without the "Pushable" tag stay put as well.
    if (!rb || rb->isKinematic || hit.point.y <= feetPosition().y || hit.tag() != "Pushable") return;
    // VelocityChange ignores mass, so light and heavy objects gain speed alike.
    rb->AddForceAtPosition(Flat(transform().forward()) * kPushFactor, hit.point, engine::ForceMode::VelocityChange);
}

}  // namespace game
