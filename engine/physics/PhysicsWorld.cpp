#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

struct PhysicsWorld::Impl {
    World* world;
    int hook = 0;
    Vec3 gravity{0, -9.81f, 0};
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) { impl_->world = &world; }
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider&) {}
void PhysicsWorld::Remove(Collider&) {}
void PhysicsWorld::Rebuild(Collider&) {}
void PhysicsWorld::Add(Rigidbody&) {}
void PhysicsWorld::Remove(Rigidbody&) {}
Vec3 PhysicsWorld::GetVelocity(const Rigidbody&, bool) const { return {}; }
void PhysicsWorld::SetVelocity(Rigidbody&, Vec3, bool) {}
void PhysicsWorld::AddForce(Rigidbody&, Vec3, ForceMode, const Vec3*, bool) {}
std::optional<RayHit> PhysicsWorld::Raycast(const RayQuery&) { return std::nullopt; }
size_t PhysicsWorld::BoxCastAll(const BoxCastQuery&, std::span<RayHit>, std::vector<RayHit>*) { return 0; }
void PhysicsWorld::IgnoreLayerCollision(int, int, bool) {}
bool PhysicsWorld::GetIgnoreLayerCollision(int, int) const { return false; }
void PhysicsWorld::IgnoreCollision(Collider&, Collider&, bool) {}
bool PhysicsWorld::GetIgnoreCollision(const Collider&, const Collider&) const { return false; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) { impl_->gravity = g; }
CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, Vec3 motion, Vec3& moved) {
    cc.transform().setPosition(cc.transform().position() + motion);
    moved = motion;
    return CollisionFlags::None;
}
void PhysicsWorld::Step(double) {}
size_t PhysicsWorld::colliderCount() const { return 0; }

}  // namespace engine
