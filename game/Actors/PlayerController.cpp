/*
 * Drives the player from input to capsule motion and keeps his posture, hiding, riding and chase
 * state. Each frame LateUpdate passes ReadInput's result to MovementStep, which picks ladder,
 * motorbike or foot movement from the flags, and then lets ChaseCheck start the once-a-second
 * chase routine. Capsule hits record the surface that PlayStepSoundBySurface later turns into
 * sound and noise. Between scenes OnFinalize stores the carried item's name and
 * InitializeOnStartScene puts that item back in the hand.
 */
#include "Actors/PlayerController.h"

#include <cmath>

#include "Actors/CameraMoveAnimation.h"
#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/Noise.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/PlayerRagDoll.h"
#include "Actors/RodBehaviour.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/GameplayReport.h"
#include "Flow/Joystick.h"
#include "Flow/MusicManager.h"
#include "World/FishingRodBehaviour.h"
#include "World/InteractableItemsManager.h"
#include "World/MotorbikeController.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A vector shorter than 1e-5 becomes zero instead of being divided by almost nothing; EnemieInFOV
// relies on that zero to detect a missing direction.
engine::Vec3 Normalized(engine::Vec3 v) {
    const float m = v.magnitude();
    return m < 1e-5f ? engine::Vec3{} : v * (1.f / m);
}

CameraMoveAnimation* Bob() { return CameraMoveAnimation::instance.get(); }
SimpleSmoothMouseLook* Look() { return SimpleSmoothMouseLook::instance.get(); }

}  // namespace

void PlayerController::Describe(engine::TypeDescriber<PlayerController>& f) {
    f.instance(&PlayerController::instance, engine::InstancePolicy::NewerDestroysOlder);
    f.field("mainCam", &PlayerController::mainCam);
    f.field("childCam", &PlayerController::childCam);
    f.field("ragdoll", &PlayerController::ragdoll);
    f.field("techo", &PlayerController::techo);
    f.field("eyes", &PlayerController::eyes);
    f.field("feetPosition", &PlayerController::feetPosition);
    f.field("carryingItemPosition", &PlayerController::carryingItemPosition);
    f.field("playerGraphics", &PlayerController::playerGraphics);
    f.field("mobileInput", &PlayerController::mobileInput);
    f.field("gravity_factor", &PlayerController::gravity_factor);
    f.field("velocityByJoystickVertical", &PlayerController::velocityByJoystickVertical);
    f.field("velocityByJoystickHorizontal", &PlayerController::velocityByJoystickHorizontal);
    f.field("forceByDistance", &PlayerController::forceByDistance);
    f.field("joystickMaxForce", &PlayerController::joystickMaxForce);
    f.field("pushItemsFactor", &PlayerController::pushItemsFactor);
    f.field("pushRodFactor", &PlayerController::pushRodFactor);
}

void PlayerController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (auto* e = eyes.get()) distanceBetweenEyesAndFeet = e->transform().localPosition.y - transform().position().y;
    // The HUD's buttons ask the player what he is doing through the HUD's links.
    if (auto* hud = GameUIManager::instance.get()) {
        // The callbacks capture a Ref by value, not `this`, because the HUD may call them after
        // the player is gone. They then answer not hidden, not riding, standing and no item.
        engine::Ref<PlayerController> self = this;
        hud->links.playerIsHidden = [self] { return self && self->isHidden; };
        hud->links.playerIsRiding = [self] { return self && self->driving; };
        hud->links.playerIsStanding = [self] { return !self || self->standup; };
        hud->links.carriedItem = [self]() -> engine::GameObject* {
            auto* item = self ? self->currentItem.get() : nullptr;
            return item ? &item->gameObject() : nullptr;
        };
    }
}

// ---- Scene cycle ----------------------------------------------------------------------

void PlayerController::InitializeOnStartGame() {
    standup = true;
    // Forgets an item kept from an earlier scene; otherwise InitializeOnStartScene would put it in
    // the hand of a new game.
    travellingWithItemName = PuzleItemName::NONE;
    if (auto* bob = Bob()) bob->SetAnimationState(true);
    if (auto* look = Look()) look->ResetRunState();
}

void PlayerController::InitializeOnStartScene() {
    if (auto* catalogue = InteractableItemsManager::instance.get())
        if (auto* rod = catalogue->GetPuzleItem(PuzleItemName::CANA_PESCAR_1))
            fishingRod = rod->GetComponent<FishingRodBehaviour>();
    // Makes the ray component on this object the shared instance, the one LeaveMotorbike switches
    // back on.
    if (auto* ray = GetComponent<PlayerInteraction>()) PlayerInteraction::instance = ray;
    if (auto* bob = Bob()) bob->SetAnimationState(true);
    SetColliderEnabled(true);
    canMove = true;
    // State left over from the last scene is cleared before the travelling item is handed over, so
    // a ride, a ladder or a hiding place never carries on into the new scene.
    isHidden = carryingItem = driving = inWater = onLadder = false;
    standup = true;
    if (travellingWithItemName != PuzleItemName::NONE) {
        SetPuzleItemNameInHand(travellingWithItemName, false);
        if (auto* hud = GameUIManager::instance.get()) hud->CheckMunicion();
    }
    // The name is used once: left set, it would hand the same item over again at the next scene
    // start.
    travellingWithItemName = PuzleItemName::NONE;
    // Setting `standup` alone moves nothing; this call also restores the standing heights of the
    // eyes, feet and capsule.
    UpdateStandUp(true);
}

void PlayerController::OnFinalize() {
    // The chase flag is cleared by hand because StopAllRoutines ends the chase routine without
    // going through OnFinishChasing. Left true, it would make ChaseCheck return early in the next
    // scene.
    canMove = isHidden = knowFollowedByEnemie = false;
    StopAllRoutines();
    CancelInvoke();
    if (carryingItem) {
        if (auto* item = currentItem.get()) {
            // Only the name is carried to the next scene start. The object itself is switched off
            // and moved from the player to the catalogue's transform, and its record is marked as
            // travelling.
            travellingWithItemName = item->itemName;
            if (auto* record = item->data()) record->travellingWithPlayer = true;
            item->gameObject().SetActive(false);
            if (auto* catalogue = InteractableItemsManager::instance.get())
                item->transform().SetParent(&catalogue->transform(), true);
        }
        carryingItem = false;
    }
    TraceHand();
    gameObject().SetActive(false);
}

// ---- Per frame ------------------------------------------------------------------------

void PlayerController::LateUpdate() {
    // canMove gates movement and the camera's follow, both inside MovementStep. The chase test
    // runs regardless, so a chase can also begin while the player is held still.
    if (canMove) MovementStep(ReadInput(), static_cast<float>(engine::Time::deltaTime()));
    ChaseCheck();
}

engine::Vec2 PlayerController::ReadInput() const {
    // On the motorbike the stick is ignored; steering comes from motorbikeDirection instead.
    if (driving) return {};
    if (mobileInput) {
        // The on-screen knob's offset, or the virtual stick the driver sets.
        if (auto* stick = Joystick::instance.get()) {
            const auto knob = stick->transform().localPosition;
            // The knob's offset is scaled by its full travel: an offset of 30 with a
            // joystickMaxForce of 60 gives 0.5. A centred knob falls through to the driver's
            // stick, and the zero test guards the division.
            if ((knob.x != 0.f || knob.y != 0.f) && joystickMaxForce != 0.f)
                return {knob.x / joystickMaxForce, knob.y / joystickMaxForce};
        }
        return engine::Input::joystick();
    }
    return engine::Input::joystick();
}

// Units per second, since MovementStep multiplies by the frame time. With secretFinal standing
// speed halves from 4 to 2, while crouched speed only drops from 1.5 to 1.
float PlayerController::SpeedFor(bool standing, bool secretFinal) {
    if (secretFinal) return standing ? 2.f : 1.f;
    return standing ? 4.f : 1.5f;
}

// One movement step, with the time passed in. The modes exclude each other in the order ladder,
// motorbike, foot, so a ladder wins even if `driving` is set, and onTirolina leaves the capsule
// unmoved here. The camera is placed afterwards, so it follows the position reached in this step.
void PlayerController::MovementStep(engine::Vec2 input, float dt) {
    auto* gm = GameManager::instance.get();
    movementSpeed = SpeedFor(standup, gm && gm->secretFinalCompleted);
    const float a = velocityByJoystickHorizontal.Evaluate(input.x);
    const float b = velocityByJoystickVertical.Evaluate(input.y);
    auto& body = transform();
    if (onLadder) {
        movementSpeed = 2.f;
        auto* look = Look();
        // The look direction includes pitch, which the body's forward lacks, so pushing forward
        // while looking up climbs and looking down descends. No gravity is applied on this branch.
        const engine::Vec3 lookForward = look ? look->transform().forward() : body.forward();
        engine::Vec3 direction = body.right() * a + lookForward * b;
        if (Dot(direction, direction) > 1.f) direction = Normalized(direction);
        MoveCapsule(direction * 2.f * dt);
    } else if (driving) {
        if (auto* bike = currentMotorbike.get())
            bike->Move(motorbikeDirection.x, motorbikeDirection.y, motorbikeDirection.y, 0.f);
    } else if (!onTirolina) {
        engine::Vec3 direction = body.forward() * b + body.right() * a;
        // Caps diagonal input: (1, 1) has length 1.41 and would move 41 percent faster. Shorter
        // vectors stay as they are, so a half-pushed stick still walks slowly.
        if (Dot(direction, direction) > 1.f) direction = Normalized(direction);
        // Off a jump the player sinks at the constant speed gravity_factor; no fall velocity
        // builds up between frames. This replaces the scaled y of `motion`, so movementSpeed does
        // not multiply gravity.
        const float vertical = jumping ? direction.y * movementSpeed : -gravity_factor;
        engine::Vec3 motion = direction * movementSpeed;
        motion.y = vertical;
        MoveCapsule(motion * dt);
    }
    if (!isHidden && !driving) {
        if (auto* cam = mainCam.get(); cam && eyes)
            cam->transform().setPosition(engine::Vec3::Lerp(cam->transform().position(), eyes->transform().position(),
                                                            engine::Clamp01(dt * kFollowFraction)));
    } else if (driving) {
        auto* bike = currentMotorbike.get();
        auto* look = Look();
        if (!bike) {
            // The motorbike was destroyed under the rider: dropping the flag returns him to foot
            // movement on the next step.
            driving = false;
        } else if (look && bike->camPosition) {
            look->transform().setPosition(bike->camPosition->position());
            look->transform().setRotation(bike->camPosition->rotation());
        }
    }
    if (auto* bob = Bob()) bob->SetSpeedForAnimator(b);
}

// ---- Posture -------------------------------------------------------------------------

void PlayerController::SwitchStandUp() {
    // Crouching is always allowed, but standing up needs a clear ceiling. UpdateStandUp does not
    // make that test, so a caller that uses it directly forces the posture.
    if (standup) UpdateStandUp(false);
    else if (CanStandup()) UpdateStandUp(true);
}

void PlayerController::UpdateStandUp(bool set) {
    ApplyPosture(set ? kStanding : kCrouched);
    standup = set;
}

void PlayerController::ApplyPosture(const Posture& posture) {
    // The x and z offsets are zeroed too, so both points sit on the body's vertical axis. The
    // camera is not moved here: MovementStep eases it to the new eye height.
    if (auto* feet = feetPosition.get()) feet->transform().localPosition = {0.f, posture.feetY, 0.f};
    if (auto* e = eyes.get()) e->transform().localPosition = {0.f, posture.eyesY, 0.f};
    SetCapsuleShape(posture.height, posture.stepOffset);
}

// ---- Steps, chase ----------------------------------------------------------------------

std::string PlayerController::StepSoundFor(const std::string& surfaceTag) {
    // Tags must match exactly. An unlisted tag gives an empty name, which PlayStepSoundBySurface
    // treats as a silent step that makes no noise either.
    if (surfaceTag == "HardSurface") return "hardSurface_step";
    if (surfaceTag == "StonesFloor") return "stones_step";
    if (surfaceTag == "Grass") return "grass_step";
    if (surfaceTag == "Water") return "water_step";
    return {};
}

void PlayerController::PlayStepSoundBySurface(float speed) {
    const std::string group = StepSoundFor(lastSurfaceTag);
    if (group.empty()) return;
    // `speed` serves as both the sound's volume and the noise radius in metres, so crouching
    // halves both: 3 becomes 1.5.
    if (!standup) speed *= 0.5f;
    const engine::Vec3 feet = feetPosition ? feetPosition->transform().position() : transform().position();
    engine::SoundParams params;
    params.volume = speed;
    engine::World::Current().Service<engine::AudioService>().PlaySoundAt(group, feet, params);
    Noise::AddNoise(feet, speed, lastSurfaceTag);
}

bool PlayerController::EnemieInFOV() const {
    auto* rod = RodBehaviour::instance.get();
    // A ghost never counts as seen, so it cannot start a chase.
    if (!rod || rod->ghost) return false;
    const auto* e = eyes.get();
    const engine::Vec3 from = e ? e->transform().position() : transform().position();
    const engine::Vec3 forward = e ? e->transform().forward() : transform().forward();
    const engine::Vec3 target = rod->eyesTrans ? rod->eyesTrans->transform().position() : rod->transform().position();
    const engine::Vec3 to = Normalized(target - from);
    const engine::Vec3 f = Normalized(forward);
    // With no usable direction the dot product would be 0 and read as 90 degrees, so this case is
    // answered first.
    if (to.magnitude() == 0.f || f.magnitude() == 0.f) return false;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN. A
    // product of 0.5 means 60 degrees off the view axis. The limit applies to each side of that
    // axis, and obstacles are not considered; callers combine the result with the antagonist's
    // canSeePlayer.
    const float angle = std::acos(engine::Clamp(Dot(f, to), -1.f, 1.f)) * 180.f / kPi;
    return angle <= kEnemyFovDegrees;
}

void PlayerController::ChaseCheck() {
    // While a chase is known, its routine decides when it ends; returning here keeps the music and
    // the routine from being started again every frame.
    if (knowFollowedByEnemie) return;
    auto* rod = RodBehaviour::instance.get();  // none: no chase
    // A chase begins only when both see each other and the antagonist is already following. Being
    // followed from behind does not start it until the player turns round.
    if (!rod || !rod->canSeePlayer || rod->state.current() != RodState::FOLLOWING_PLAYER || !EnemieInFOV()) return;
    secondsWithoutKnowingEnemieChasing = 0.f;
    OnStartChasing();
    StartRoutine("UpdateEnemieChasingState", UpdateEnemieChasingState());
}

void PlayerController::OnStartChasing() {
    knowFollowedByEnemie = true;
    lastPersecutionTime = static_cast<float>(engine::Time::time());
    if (auto* music = MusicManager::instance.get()) music->OnStartChaseMusic();
}

// Checks the chase once a second. Mutual sight while the antagonist follows resets the lost count,
// mutual sight in any other state ends the chase at once, and lost sight adds one to the count.
// The chase therefore survives short breaks in view.
engine::Routine PlayerController::UpdateEnemieChasingState() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        auto* rod = RodBehaviour::instance.get();
        const bool mutual = rod && EnemieInFOV() && rod->canSeePlayer;
        if (mutual) {
            if (rod->state.current() == RodState::FOLLOWING_PLAYER) {
                secondsWithoutKnowingEnemieChasing = 0.f;
            } else {
                OnFinishChasing();
                co_return;
            }
        } else {
            secondsWithoutKnowingEnemieChasing += 1.f;
            // Strictly greater: with a limit of 5, the sixth missed check in a row ends the chase.
            if (secondsWithoutKnowingEnemieChasing > kChaseLostChecks) {
                OnFinishChasing();
                co_return;
            }
        }
    }
}

void PlayerController::OnFinishChasing() {
    if (auto* music = MusicManager::instance.get()) music->OnFinishChaseMusic();
    secondsWithoutKnowingEnemieChasing = 0.f;
    // The routine may itself be the caller, so it returns right after this function and does no
    // more work.
    StopRoutine("UpdateEnemieChasingState");
    knowFollowedByEnemie = false;
}

// Ends the chase state as OnFinishChasing does, but with the music manager's stop call in place of
// its finish call. As the flag is cleared, ChaseCheck can start a new chase on the next frame if
// its conditions still hold.
void PlayerController::OnStopChasingMusic() {
    if (auto* music = MusicManager::instance.get()) music->OnStopChaseMusic();
    secondsWithoutKnowingEnemieChasing = 0.f;
    StopRoutine("UpdateEnemieChasingState");
    knowFollowedByEnemie = false;
}

// ---- Hiding -----------------------------------------------------------------------------

void PlayerController::OnEnterHiddingPlace(HiddingPlaceBehaviour& place) {
    currentHiddingPlace = &place;
    isHidden = true;
    // Stops MovementStep, which would otherwise keep walking the capsule on stick input while he
    // hides.
    canMove = false;
    GameplayReport::OnPlayerHide();
    if (auto* bob = Bob()) bob->SetAnimationState(false);
    if (auto* rod = RodBehaviour::instance.get()) {
        // Whether he was seen is settled at the moment of entry, while his capsule is still
        // enabled. An unseen entry clears the flag, so an earlier sighting does not give this
        // place away.
        if (rod->PlayerInFOV() && rod->canSeePlayer) rod->OnSawPlayerHidding();
        else rod->sawPlayerHiding = false;
    }
    SetColliderEnabled(false);
    if (auto* look = Look()) look->OnEnterHiddingPlace(place);
    if (auto* stick = Joystick::instance.get()) stick->Reset();
}

void PlayerController::OnExitHiddingPlace(HiddingPlaceBehaviour& place) {
    // The view leaves first, while isHidden is still set; clearing the flag then lets MovementStep
    // draw the camera back to the eyes. currentHiddingPlace keeps its value, so isHidden is what
    // tells whether he is inside.
    if (auto* look = Look()) look->OnExitHiddingPlace(place);
    isHidden = false;
    canMove = true;
    SetColliderEnabled(true);
    if (auto* rod = RodBehaviour::instance.get()) rod->sawPlayerHiding = false;
    GameplayReport::OnPlayerUnHide();
    if (auto* bob = Bob()) bob->SetAnimationState(true);
    if (auto* stick = Joystick::instance.get()) stick->Reset();
}

// ---- Motorbike -------------------------------------------------------------------------

void PlayerController::UseMotorbike(MotorbikeController& mc) {
    transform().SetParent(&mc.transform(), true);
    // The capsule is off for the whole ride, so it cannot collide with the motorbike that carries
    // it.
    SetColliderEnabled(false);
    currentMotorbike = &mc;
    driving = true;
    motorbikeDirection = {};
    const engine::Vec3 seat = mc.playerPosition ? mc.playerPosition->position() : mc.transform().position();
    // World position, one unit above the seat point, set after parenting so that the rider then
    // travels with the motorbike. The identity local rotation below turns him to its heading.
    transform().setPosition(seat + engine::Vec3{0.f, 1.f, 0.f});
    transform().localRotation = engine::Quat::Identity();
}

void PlayerController::LeaveMotorbike() {
    auto* bike = currentMotorbike.get();
    // If the motorbike no longer exists there is nothing to stop or step off, so only the flag is
    // cleared.
    if (!bike) {
        driving = false;
        return;
    }
    motorbikeDirection = {};
    // MovementStep stops sending commands once `driving` is false, so a zero command goes out
    // first; the last throttle would otherwise be the final one sent.
    bike->Move(0.f, 0.f, 0.f, 0.f);
    transform().SetParent(nullptr, true);
    // He is set down one unit above the motorbike's origin before his capsule is enabled again.
    transform().setPosition(bike->transform().position() + engine::Vec3{0.f, 1.f, 0.f});
    SetColliderEnabled(true);
    driving = false;
    bike->OnStopControlling();
    currentMotorbike = nullptr;
    if (auto* ray = PlayerInteraction::instance.get()) ray->canInteract = true;
    if (auto* bob = Bob()) bob->SetAnimationState(true);
    if (auto* look = Look()) look->LeaveMotorbike();
    if (auto* hud = GameUIManager::instance.get()) hud->UpdateMotorbikeUI();
    // Repeats Awake's request now that the player, who rode as the motorbike's child, has no
    // parent again.
    engine::DontDestroyOnLoad(gameObject());
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (auto* zone = other.GetComponent<WayPointsZoneBehaviour>()) OnEnterNewZone(*zone);
}

void PlayerController::OnEnterNewZone(WayPointsZoneBehaviour& newZone) {
    // Stored before the call, so code run by OnPlayerEntered already finds the new zone as the
    // current one.
    currentZone = &newZone;
    newZone.OnPlayerEntered();
}

// Sums the directions held, so opposite ones cancel: adding 1 and then -1 gives 0, and
// QuitMotorbikeDirection(1, 0) then leaves -1. The clamp forgets any excess: adding 1 twice stays
// at 1, and a single quit brings it to 0. Each add therefore needs exactly one matching quit.
void PlayerController::AddMotorbikeDirection(float x, float y) {
    motorbikeDirection.x = engine::Clamp(motorbikeDirection.x + x, -1.f, 1.f);
    motorbikeDirection.y = engine::Clamp(motorbikeDirection.y + y, -1.f, 1.f);
}

void PlayerController::QuitMotorbikeDirection(float x, float y) {
    motorbikeDirection.x = engine::Clamp(motorbikeDirection.x - x, -1.f, 1.f);
    motorbikeDirection.y = engine::Clamp(motorbikeDirection.y - y, -1.f, 1.f);
}

// ---- The capsule -----------------------------------------------------------------------

void PlayerController::SetColliderEnabled(bool enabled) {
    // The flag is stored even when the object has no capsule, so it tells what was asked for.
    colliderEnabled = enabled;
    if (auto* capsule = GetComponent<engine::CharacterController>()) capsule->SetEnabled(enabled);
}

void PlayerController::SetCapsuleShape(float height, float stepOffset) {
    if (auto* capsule = GetComponent<engine::CharacterController>()) {
        capsule->height = height;
        capsule->stepOffset = stepOffset;
    }
}

void PlayerController::MoveCapsule(engine::Vec3 motion) {
    auto* capsule = GetComponent<engine::CharacterController>();
    if (!capsule) {
        // Without a capsule the motion is applied directly and nothing blocks it.
        transform().setPosition(transform().position() + motion);  // a player without a body
        return;
    }
    (void)capsule->Move(motion);
}

bool PlayerController::CanStandup() const {
    engine::RayQuery up;
    up.origin = transform().position();
    up.direction = {0.f, 1.f, 0.f};
    up.maxDistance = kCeilingTestLength;
    // Only layers in `techo` count as ceiling. The single ray starts at the body's position, so
    // kCeilingTestLength is measured from there and not from the head.
    up.layerMask = techo;
    up.triggers = engine::TriggerMode::Ignore;
    return !engine::Physics::Raycast(up).has_value();
}

void PlayerController::IgnoreCapsule(PuzleItemBehaviour& item, bool ignore) {
    auto* capsule = GetComponent<engine::CharacterController>();
    auto* collider = item.GetComponent<engine::Collider>();
    // Affects this one pair only: both keep colliding with everything else, and passing false
    // restores the contact.
    if (capsule && collider) engine::Physics::IgnoreCollision(*collider, *capsule, ignore);
}

void PlayerController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    const std::string& tag = hit.tag();
    // Recorded before the early returns, because the floor that sets the step sound usually has no
    // rigidbody.
    lastSurfaceTag = tag;
    auto* body = hit.rigidbody;
    if (!body || body->isKinematic) return;
    const float feetY = feetPosition ? feetPosition->transform().position().y : transform().position().y;
    // A contact at or below the feet is something he stands on, and walking over it must not shove
    // it.
    if (hit.point.y <= feetY) return;
    float factor = 0.f;
    if (tag == "Pushable") factor = pushItemsFactor;
    else if (tag == "Rod") factor = pushRodFactor;
    else return;
    const engine::Vec3 push = Normalized(transform().forward()) * factor;
    // VelocityChange ignores mass, so light and heavy bodies gain the same speed from one hit. The
    // push follows the player's facing, not the contact normal, and acts at the contact point, so
    // an off-centre hit also spins the body.
    body->AddForceAtPosition(push, hit.point, engine::ForceMode::VelocityChange);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerController)
