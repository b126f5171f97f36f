#pragma once
// The first-person player: one instance for the process (a newer copy destroys the older).
// This class walks (joystick or desktop axes), crouches, climbs ladders, rides the
// motorbike, hides, pushes light objects, makes step noise and tracks whether the player
// knows he is chased; the hand half (take, glide, drop and throw, use, shoot, the
// travelling item) is in PlayerHand.cpp.
#include <string>

#include "World/PuzleItemName.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/Enum.h"
#include "engine/physics/LayerMask.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class PuzleItemBehaviour;
class HiddingPlaceBehaviour;
class PlayerRagDoll;
class FishingRodBehaviour;
class MotorbikeController;
class WayPointsZoneBehaviour;

// What the hand is doing (derived from the player's fields).
enum class HandState { EMPTY = 0, GLIDING = 1, HELD = 2, TRAVELLING = 3 };
NIVALOR_ENUM(HandState, EMPTY, GLIDING, HELD, TRAVELLING)

// One posture: capsule height and step offset, local heights of the feet and the eyes.
struct Posture {
    float height, stepOffset, feetY, eyesY;
};

class PlayerController : public engine::Component {
    NIVALOR_COMPONENT(PlayerController, engine::Component)
public:
    static inline engine::Ref<PlayerController> instance;

    static constexpr Posture kStanding{1.2f, 0.35f, -0.6f, 1.1f};
    static constexpr Posture kCrouched{0.4f, 0.25f, -0.15f, 0.5f};
    static constexpr float kGlideSeconds = 0.25f;
    static constexpr float kCeilingTestLength = 1.f;
    static constexpr float kFollowFraction = 15.f;  // × frame time, camera toward the eyes
    static constexpr float kEnemyFovDegrees = 60.f;
    static constexpr int kChaseLostChecks = 10;

    engine::Ref<engine::GameObject> mainCam;   // follows the eyes; the interaction ray's origin
    engine::Ref<engine::GameObject> childCam;  // the camera whose far clip plane the level sets
    engine::Ref<PlayerRagDoll> ragdoll;
    engine::LayerMask techo = engine::LayerMask::Nothing();  // ceilings for the stand-up test
    engine::Ref<engine::GameObject> eyes, feetPosition;  // eye point, feet point
    engine::TransformRef carryingItemPosition;
    engine::Ref<engine::GameObject> playerGraphics;
    engine::Ref<HiddingPlaceBehaviour> currentHiddingPlace;
    engine::Ref<PuzleItemBehaviour> currentItem;
    engine::Ref<FishingRodBehaviour> fishingRod;
    bool canMove = false;
    bool mobileInput = true;
    bool standup = true;
    bool onLadder = false;
    bool driving = false;
    bool onTirolina = false;
    bool inWater = false;
    bool jumping = false;
    bool isHidden = false;
    bool carryingItem = false;
    bool knowFollowedByEnemie = false;
    float movementSpeed = 2.8f;
    float gravity_factor = 9.8f;
    std::string lastSurfaceTag;
    float height_standup = 1.2f, height_crawl = 0.4f;
    float height_eyes_standup = 1.1f, height_eyes_crawl = 0.5f;
    float height_feet_standup = -0.6f, height_feet_crawl = -0.15f;
    float distanceBetweenEyesAndFeet = 0.f;
    engine::AnimationCurve velocityByJoystickVertical, velocityByJoystickHorizontal, forceByDistance;
    float joystickMaxForce = 100.f;
    float lastPersecutionTime = 0.f;
    PuzleItemName travellingWithItemName = PuzleItemName::NONE;
    engine::Vec2 motorbikeDirection;
    float secondsWithoutKnowingEnemieChasing = 0.f;
    engine::Ref<MotorbikeController> currentMotorbike;
    engine::Ref<WayPointsZoneBehaviour> currentZone;
    float pushItemsFactor = 0.1f, pushRodFactor = 3.f;
    bool colliderEnabled = true;  // the character capsule

    static void Describe(engine::TypeDescriber<PlayerController>& f);
    void Awake() override;
    void LateUpdate() override;

    // ---- Scene cycle
    void InitializeOnStartGame();
    void InitializeOnStartScene();
    void OnFinalize();

    // ---- Movement
    // The frame's movement with input (x, y) already read; exposed for tests and the bench.
    void MovementStep(engine::Vec2 input, float dt);
    engine::Vec2 ReadInput() const;
    // Walking speed of the posture (and after the secret ending).
    static float SpeedFor(bool standing, bool secretFinal);
    void SwitchStandUp();
    bool CanStandup() const;
    void UpdateStandUp(bool set);
    void SetColliderEnabled(bool enabled);

    // ---- Contacts of the moving capsule (from the character controller)
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnEnterNewZone(WayPointsZoneBehaviour& newZone);

    // ---- Steps, chase, hiding, motorbike
    void PlayStepSoundBySurface(float speed);
    static std::string StepSoundFor(const std::string& surfaceTag);
    bool EnemieInFOV() const;
    void OnStartChasing();
    void OnFinishChasing();
    void OnStopChasingMusic();
    void ChaseCheck();
    void OnEnterHiddingPlace(HiddingPlaceBehaviour& place);
    void OnExitHiddingPlace(HiddingPlaceBehaviour& place);
    void UseMotorbike(MotorbikeController& mc);
    void LeaveMotorbike();
    void AddMotorbikeDirection(float x, float y);
    void QuitMotorbikeDirection(float x, float y);

    // ---- The hand (PlayerHand.cpp)
    void TakeItem(PuzleItemBehaviour& item);
    void SetPuzleItemNameInHand(PuzleItemName itemName, bool dropItem);
    void OnItemArriveToHand();
    void DropItem();
    bool CanReleaseCurrentItem();
    void OnUseCurrentItem();
    void Shoot();
    static void SetLayer(int layer, engine::Transform& root);
    HandState handState() const;
    // The throw's direction and force from the item's position: toward the ray's hit
    // with forceByDistance, or toward `lookAhead` with force 8 when the ray hit nothing
    // (hit == zero vector). The direction is zero when shorter than 1e-5.
    struct Throw {
        engine::Vec3 direction;
        float force;
    };
    Throw ThrowFor(engine::Vec3 itemPosition, engine::Vec3 hit, engine::Vec3 lookAhead) const;

private:
    engine::Routine ItemToHandRoutine();
    engine::Routine UpdateEnemieChasingState();
    void TraceHand();
    void MoveCapsule(engine::Vec3 motion);
    void ApplyPosture(const Posture& posture);
    void SetCapsuleShape(float height, float stepOffset);
    void IgnoreCapsule(PuzleItemBehaviour& item, bool ignore);
    bool checkedChase_ = false;
};

}  // namespace game
