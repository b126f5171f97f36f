#pragma once
// The physics scene of one World (a World service, made when the first collider or
// body enters it). Components register themselves through it; the facade (Physics.h)
// and the fixed step use it. Bullet lives behind the pointer.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) = delete;

    // The current World's physics scene (made on first use).
    static PhysicsWorld& Current();

    // ---- Membership (called by the components)
    void Add(Collider& c);
    void Remove(Collider& c);
    void Rebuild(Collider& c);  // shape, scale or trigger mode changed
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);

    // ---- Bodies
    Vec3 GetVelocity(const Rigidbody& rb, bool angular) const;
    void SetVelocity(Rigidbody& rb, Vec3 v, bool angular);
    void AddForce(Rigidbody& rb, Vec3 force, ForceMode mode, const Vec3* atPoint, bool torque);

    // ---- Queries and settings (the facade)
    std::optional<RayHit> Raycast(const RayQuery& q);
    size_t BoxCastAll(const BoxCastQuery& q, std::span<RayHit> out, std::vector<RayHit>* all);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    // Drops the collider's pairwise ignores (it is being destroyed). Leaving the scene
    // (disabled, inactive, reshaped) keeps them.
    void Forget(const Collider& c);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    Vec3 gravity() const;
    void setGravity(Vec3 g);
    bool queriesHitTriggers = true;

    // ---- Character controller
    CollisionFlags MoveController(CharacterController& cc, Vec3 motion, Vec3& moved);

    // ---- The fixed step: sync poses, simulate one step of `dt`, write back, report.
    void Step(double dt);

    size_t colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
