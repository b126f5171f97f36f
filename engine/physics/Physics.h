#pragma once
// The physics facade: queries against the current World's physics scene, the layer
// collision matrix and pairwise ignores, and the records handed to the contact
// callbacks. Game code sees these types only; the world behind them is Bullet.
//
// Contracts
// - Units: metres, seconds, kilograms, degrees for angles in data; Y up.
// - The simulation runs in fixed steps of Time::fixedDeltaTime (1/60 s of game time)
//   inside the frame: FixedUpdate of every component, then the simulation, then the
//   trigger and collision callbacks. At time scale 0 no step runs, so nothing moves
//   and no callback fires. Each World has its own physics scene, so two runs with one
//   seed produce the same steps.
// - Before each step the pose of every collider and body is read from its Transform
//   (moving a Transform teleports); after it, dynamic bodies write their pose back.
// - Triggers: a pair of a trigger collider and another collider, where at least one
//   side has a Rigidbody or is a CharacterController, raises OnTriggerEnter on the
//   first step the two overlap, OnTriggerStay once on every later step they still
//   overlap, and OnTriggerExit on the first step they no longer do. Disabling either
//   collider, deactivating or destroying either object drops the pair without an exit;
//   if it is still inside when re-enabled, the next step raises an enter. Colliders
//   added or removed while a scene unloads raise nothing.
// - Collisions: OnCollisionEnter on the first step two solid colliders touch, when at
//   least one has a non-kinematic Rigidbody. The record carries the other side, the
//   first contact point, the contact normal (pointing towards the receiver) and the
//   relative speed of the two bodies before the step resolved the contact.
// - Callback order: pairs in ascending (smaller object id, larger object id) order,
//   triggers first, then collisions; within a pair the side with the smaller object
//   id is called first. The callbacks go to every component of the collider's object
//   (and of its Rigidbody's object, when that is another one), disabled components
//   included, in component order; a component destroyed meanwhile is skipped.
// - Layer matrix and ignores: two colliders interact (contacts, triggers) only when
//   their layers' pair is on in the matrix (all on by default, per World) and the pair
//   is not ignored. Queries are filtered by their own mask only.
// - Every Collider* / Rigidbody* in a result is valid until the end of the frame (a
//   destroyed object is freed then); keep an engine::Ref to hold one longer.
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Whether a query hits trigger colliders. ProjectDefault follows
// Physics::queriesHitTriggers (true unless changed).
enum class TriggerMode { ProjectDefault, Ignore, Include };

struct RayQuery {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // need not be normalised; a zero direction hits nothing
    float maxDistance = std::numeric_limits<float>::infinity();  // metres; <= 0 hits nothing
    LayerMask layerMask;      // default: every layer
    TriggerMode triggers = TriggerMode::ProjectDefault;
};

struct RayHit {
    Collider* collider = nullptr;  // never null in a returned hit
    Vec3 point;                    // world space
    Vec3 normal;                   // unit, world space, facing the query
    float distance = 0;            // metres from the origin (box casts: the distance the box travelled)

    Rigidbody* rigidbody() const;
    Transform& transform() const;
    GameObject& gameObject() const;
};

struct BoxCastQuery {
    Vec3 center;                 // of the box at its start
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Vec3 direction{0, 0, 1};     // need not be normalised; a zero direction tests the start box only
    Quat orientation;
    float maxDistance = std::numeric_limits<float>::infinity();
    LayerMask layerMask;
};

// The other side of a contact, as handed to OnCollisionEnter.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
    Vec3 point;                      // first contact point, world space
    Vec3 normal;                     // unit, from the other collider towards the receiver
    Vec3 relativeVelocity;           // receiver's velocity minus the other's, before the step
    float impactSpeed = 0;           // |relativeVelocity|, metres per second

    GameObject& gameObject() const;
    const std::string& tag() const;
};

// One collider touched by CharacterController::Move (floors included).
struct ControllerColliderHit {
    class CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the touched collider's body, or null
    Vec3 point;                      // contact point on the collider, world space
    Vec3 normal;                     // unit, from the collider towards the controller
    Vec3 moveDirection;              // unit direction of the Move call's motion
    float moveLength = 0;            // length of that motion, metres

    GameObject& gameObject() const;
    const std::string& tag() const;
};

class Physics {
public:
    // The closest hit along the ray, or nullopt. Colliders whose inside holds the origin
    // are never reported (the ray passes out of them); mesh colliders are hit on their
    // front faces only. Disabled colliders and inactive objects are not there.
    static std::optional<RayHit> Raycast(const RayQuery& query);

    // Every collider the box meets along the cast, closest first (ties by object id),
    // one hit per collider. Colliders already overlapping the start box are hits at
    // distance 0 with the point at the box centre and the normal against the direction.
    // Triggers are never hit. Writes at most out.size() hits and returns how many it
    // wrote; the vector form returns them all.
    static size_t BoxCastAll(const BoxCastQuery& query, std::span<RayHit> out);
    static std::vector<RayHit> BoxCastAll(const BoxCastQuery& query);

    // Layer collision matrix of the current World (layers 0..31; symmetric). Out-of-range
    // layers are ignored (and read as colliding).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Pairwise ignore of two colliders until restored with ignore = false. An ignore
    // ends when either collider is destroyed; disabling, deactivating or reshaping
    // either keeps it.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // World gravity, metres per second squared (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void setGravity(Vec3 g);
    // What TriggerMode::ProjectDefault means for queries (default true: triggers are hit).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
};

}  // namespace engine
