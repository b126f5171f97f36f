#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* RayHit::rigidbody() const { return collider->attachedRigidbody(); }
Transform& RayHit::transform() const { return collider->transform(); }
GameObject& RayHit::gameObject() const { return collider->gameObject(); }
GameObject& Collision::gameObject() const { return collider->gameObject(); }
const std::string& Collision::tag() const { return collider->gameObject().tag; }
GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }
const std::string& ControllerColliderHit::tag() const { return collider->gameObject().tag; }

std::optional<RayHit> Physics::Raycast(const RayQuery& query) { return PhysicsWorld::Current().Raycast(query); }
size_t Physics::BoxCastAll(const BoxCastQuery& query, std::span<RayHit> out) {
    return PhysicsWorld::Current().BoxCastAll(query, out, nullptr);
}
std::vector<RayHit> Physics::BoxCastAll(const BoxCastQuery& query) {
    std::vector<RayHit> all;
    PhysicsWorld::Current().BoxCastAll(query, {}, &all);
    return all;
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Current().GetIgnoreLayerCollision(a, b); }
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Current().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::Current().GetIgnoreCollision(a, b);
}
Vec3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::setGravity(Vec3 g) { PhysicsWorld::Current().setGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }

}  // namespace engine
