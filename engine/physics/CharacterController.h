#pragma once
// A capsule moved by code, not by the simulation: Move sweeps it through the scene,
// sliding along what it meets and climbing steps up to `stepOffset`. It is a collider
// too: other colliders see it (bodies bounce off it, trigger volumes report it), and it
// reports OnTriggerEnter/Stay/Exit against trigger volumes at the physics steps like a
// body does. Setting the Transform's position teleports it. A disabled controller does
// not move and is out of the physics scene.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

struct ControllerColliderHit;

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool Has(CollisionFlags set, CollisionFlags f) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(f)) != 0;
}

class CharacterController : public Collider {
    NIVALOR_COMPONENT(CharacterController, Collider)
public:
    // Full capsule height and radius, metres (> 0); the capsule stands on the Y axis,
    // centred at `center` (Collider). A height below 2 × radius is a sphere.
    float height = 2.f;
    float radius = 0.5f;
    // Highest ledge the capsule steps up onto while moving sideways, metres (>= 0).
    float stepOffset = 0.3f;
    // Steepest slope, degrees, that counts as floor (steeper surfaces are walls).
    float slopeLimit = 45.f;
    // Gap kept between the capsule and what it touches, metres.
    float skinWidth = 0.02f;

    static void Describe(TypeDescriber<CharacterController>& f);
    ColliderShape shape() const override;

    // Moves by `motion` (world metres): up to 4 sweeps sliding along each surface met,
    // a step-up when a low obstacle blocks sideways motion. Calls
    // OnControllerColliderHit on every component of this object once for each collider
    // touched (floors included; triggers never), in the order they were met, then
    // returns where the capsule touched. Nothing happens while disabled or inactive.
    CollisionFlags Move(Vec3 motion);

    // Touched something below during the last Move.
    bool isGrounded() const { return Has(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Distance actually moved by the last Move divided by the frame time, m/s.
    Vec3 velocity() const { return velocity_; }

    // Height/center/radius/stepOffset may be written between moves; the next Move (and
    // the next physics step) uses them.

private:
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vec3 velocity_;
};

}  // namespace engine
