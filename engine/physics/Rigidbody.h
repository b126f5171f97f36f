#pragma once
// A simulated body for the colliders on its object and its descendants (up to the next
// Rigidbody). Dynamic bodies move under gravity, contacts and the forces below, and
// write their pose to the Transform after every step; kinematic bodies follow their
// Transform and push dynamic ones. The fields may be written at any time: the next step
// applies them. Forces added between steps act on the next step.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"

namespace engine {

template <class T>
class TypeDescriber;

enum class ForceMode {
    Force,           // newtons, over the step (scaled by the step time)
    Acceleration,    // metres per second squared, over the step, mass ignored
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, mass ignored
};

enum class CollisionDetectionMode {
    Discrete,
    Continuous,  // swept against fast motion (thrown items do not pass through walls)
};
NIVALOR_ENUM(CollisionDetectionMode, Discrete, Continuous)
NIVALOR_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

class Rigidbody : public Component {
    NIVALOR_COMPONENT(Rigidbody, Component)
public:
    float mass = 1.f;          // kilograms, > 0
    float drag = 0.f;          // linear damping per second, >= 0
    float angularDrag = 0.05f; // angular damping per second, >= 0
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    static void Describe(TypeDescriber<Rigidbody>& f);

    // Linear velocity, metres per second. While the body is out of the physics scene
    // (disabled, inactive) it is the velocity it had when it left, or was given since,
    // and starts with when it enters again.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Angular velocity, radians per second, world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    // Ignored on kinematic bodies and while the body is out of the physics scene.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: also turns the body.
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, full at the body's centre of mass distance 0 and
    // falling linearly to 0 at `radius` (radius <= 0: no fall-off); `upwardsModifier`
    // moves the explosion centre that many metres down, lifting the body.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    Vec3 pendingVelocity_, pendingAngular_;
};

}  // namespace engine
