#pragma once
// The antagonist: a path-following agent that idles, looks around, walks between way
// points of its zones, sees and chases the player and catches him.
//
// It thinks every 0.2 s (after 0.25 s): the think fills a perception record (Sense)
// and the state rules read only that record (Decide), so a test drives every rule by
// writing the record. The state runs on the engine's state machine, which traces
// `state {component: "RodBehaviour", field: "state", value}`.
#include <optional>
#include <string>
#include <vector>

#include "Actors/RodTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayerController;
class WaypointBehaviour;
class LadderTriggerBehaviour;
class WayPointsZoneBehaviour;

// What one think found out; the state rules read nothing else.
struct RodPerception {
    bool havePlayer = false;
    engine::Vec3 playerFeet;
    float distanceToPlayer = 0;
    bool canSeePlayer = false;
    bool playerInFov = false;
    bool playerZoneAccessible = true;
    bool playerDriving = false;
    bool playerOnLadder = false;
    // Both offset catch rays reach the player (only measured within catch distance).
    bool catchDoubleCheck = false;
};

// One bone of the knock-out ragdoll: its body, and the local pose it returns to.
struct RagDollItem {
    engine::Ref<engine::Rigidbody> rb;
    engine::Vec3 localpos;
    engine::Vec3 localeuler;
    bool head = false;
    static void Describe(engine::RecordDescriber<RagDollItem>& f);
};

class RodBehaviour : public engine::NavAgent {
    NIVALOR_COMPONENT(RodBehaviour, engine::NavAgent)
public:
    static inline engine::Ref<RodBehaviour> instance;

    static constexpr float kCatchRadius = 1.5f;
    static constexpr float kCatchRadiusDriving = 1.7f;

    RodAnimation animState = RodAnimation::NONE;
    StandUpState standupState = StandUpState::STANDUP;
    engine::StateMachine<RodState> state{"RodBehaviour", "state", RodState::NONE};
    RodTarget lastTarget = RodTarget::NONE;
    bool onLadder = false;
    engine::Ref<LadderTriggerBehaviour> lastLadder;
    bool trappedPlayerOnBarrio = false;
    engine::Vec3 targetPosition;
    engine::Vec3 lastNoisePosition;
    engine::Ref<WayPointsZoneBehaviour> currentZone;
    engine::Ref<engine::GameObject> eyesTrans;
    engine::LayerMask layersToCheckifSeePlayer;
    engine::LayerMask layersToCheckDoors;
    engine::LayerMask layersCheckCrawl;
    float distanceToPlayer = 0;
    float lastTimeSeenPlayer = -20.f;
    float distanceToSeePlayer = 10.f;
    float timeEachIAUpdate = 0.2f;
    float currentNoiseSum = 0;
    float sleepTime = 40.f;
    float predictionTime = 2.f;
    bool canSeePlayer = false;
    bool playerInFov = false;
    bool sawPlayerHiding = false;
    bool openingDoor = false;
    bool needChangeState = false;
    bool ghost = false;
    bool logs = false;
    bool canChangeStandupState = true;
    bool inWater = false;
    std::string lastSurface;
    engine::Ref<PlayerController> player;
    std::string lastIdle = "idle1";
    engine::Ref<WaypointBehaviour> lastWaypoint;
    std::string lastColliderName;
    // Capsule sized by the posture (SetAnimation).
    float capsuleHeight = 1.55f;
    engine::Vec3 capsuleCenter{0, 0.75f, 0};
    bool capsuleEnabled = true;

    RodPerception perception;

    static void Describe(engine::TypeDescriber<RodBehaviour>& f);

    // ---- Think ------------------------------------------------------------------------
    void IA();
    // Fills `perception` from the world (the rays of the think).
    void Sense();
    // The think's rules over `perception`.
    void Decide();
    bool CanSeePlayer();
    bool PlayerInFOV();
    bool CanAttackPlayerDoubleCheck();

    // ---- States -----------------------------------------------------------------------
    void ChangeState(RodState newState);
    void StartRandomWay();
    void StartRandomWay(WaypointBehaviour& wp);
    void FinishIdle();
    void FinishLookingAround();
    void FinishSleeping();
    void FinishHit();
    void StartFollowingLastSeenPosition();
    void OnSawPlayerHidding();
    // Its capsule entered the hiding place where it saw the player hide.
    void OnEnterHiddingPlace() { AttackPlayer(); }
    // ---- Catch (RodCatch.cpp) ----------------------------------------------------------
    void AttackPlayer();
    void StartFreezeParticles();    // animation event of the attack
    void FinishedFreezingPlayer();  // animation event of the attack
    engine::Ref<engine::GameObject> cameraPositionCatchPlayer;
    engine::Ref<engine::GameObject> cameraPositionCatchPlayerCrouch;
    engine::Ref<engine::GameObject> freezeParticles;
    bool freezingPlayer = false;
    void SetAnimation(RodAnimation newAnimation, bool forceAnimation);
    void OnEnterNewZone(WayPointsZoneBehaviour& zone);
    void OnPlayerChangedZone(WayPointsZoneBehaviour&) {}
    static float GetDistanceBetween(engine::Vec3 f, engine::Vec3 t);

    // ---- Hearing, hits, sleep and knock-out (RodHearing.cpp) ----------------------------
    void AddNoise(engine::Vec3 n, float distance, const std::string& tag);
    void NoiseBySurface(const std::string& surface, float distance);
    void OnGetHit(const std::string& tag);
    void OnGetBodyHit();
    void StartRagDollByHitOnHead();
    void StartRagdoll();
    void StartRagDollByElectricity();
    void ConfigDied();
    void RestoreFromDead();
    void DisableElectricEffect();
    void SnoreSound();
    void MoveAfterSleep();
    void MoveAfterHit();
    engine::Ref<engine::GameObject> electricEffect;
    std::string lastHitTag;
    // The ragdoll's bones, the first one the root of the chain (the pelvis): each other
    // bone hangs from its nearest ancestor among the bones listed before it (else from
    // the first) and is held within its captured distance of it while the ragdoll falls.
    std::vector<RagDollItem> ragdollJoints;
    void UpdateRagDollInfo();
    void SetPlayerCollisionWithBones(bool collision);
    void FixedUpdate() override;

    // ---- Locomotion (RodLocomotion.cpp) -------------------------------------------------
    // The think's posture, ladder and door step; false when the think ends at a ladder.
    bool LocomotionStep();
    bool NeedCrawl();
    void CheckDoorInFront();
    // Starts opening `door` (found in the antagonist's way).
    void OpenDoor(engine::Component& door);
    engine::Ref<engine::Component> lastDoor;  // carries a RodDoor
    static constexpr float kPushFactor = 0.15f;
    // Animation event: a step sound by the surface last touched (the antagonist's steps make no noise).
    void PlayStepSound();
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // ---- Life cycle ---------------------------------------------------------------------
    void ResetRod();
    void UpdateGameMode();
    // The secret ending: the antagonist waits for the player at `pose` (the level's point).
    void RodWaitingPlayerForEnding(engine::GameObject* pose);
    void FixSecretEndingPosition();
    engine::Ref<engine::GameObject> secretEndingPose;
    void BlockRod();
    void DestroyClone();
    void StopDuringCinematic() { canMove = false; }
    void ContinueAfterCinematic() { canMove = true; }

    void Move(engine::Vec3 delta) override;
    engine::Vec3 EyesPosition() const;

protected:
    void Awake() override;
    void OnPathComplete(bool success) override;
    void OnTargetReached() override;
    void FinalizeMovement(engine::Vec3 nextPosition, engine::Quat nextRotation) override;

private:
    void EnterActions(RodState s);
    engine::Routine DoingIA();
    engine::Routine OpeningDoor();
    engine::GameObject* FirstHit(engine::Vec3 from, engine::Vec3 direction, float length, const engine::LayerMask& mask,
                                 bool triggers) const;
    engine::Routine Attacking();
    engine::Routine NoiseRoutine();
    engine::Routine FinishRagDoll(float seconds);
    void StopRodSounds();
    void WakeByHit();
    float CurrentStateLength() const;
    void AbortDoorOpening();
    void Voice(const char* group);
    engine::Vec3 EyesForward() const;
    float Draw();
    bool Occupied() const;
    // The one ray of the antagonist's senses: the tag of the first collider between
    // `from` and `to` within `length` on `mask`, if any.
    std::optional<std::string> FirstHitTag(engine::Vec3 from, engine::Vec3 to, float length,
                                           const engine::LayerMask& mask) const;
    // The capsule: on or off, sized by the posture.
    void SetCapsuleEnabled(bool on);
    void ApplyCapsule();

    // Sets every bone's collider on and its body free (true) or back to kinematic.
    void SetBonesFree(bool free);
    void IgnoreOwnContacts();

    engine::Ref<engine::Animator> anim_;
    // Per bone: the index of the bone it hangs from (-1 for the first) and the distance
    // it is held within.
    std::vector<int> boneParent_;
    std::vector<float> boneLength_;
    bool ragdollFree_ = false;
};

}  // namespace game
