// The collider components: their scene-data descriptions, shapes and checks, and their
// membership in the physics scene.
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Describe.h"

namespace engine {

namespace {
std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
CheckResult Positive(const char* field, float v) {
    if (v > 0 && std::isfinite(v)) return {};
    return {field, "must be greater than zero, got " + Num(v)};
}
}  // namespace

// ---- Collider ------------------------------------------------------------------------

void Collider::Describe(TypeDescriber<Collider>& f) {
    f.field("isTrigger", &Collider::isTrigger);
    f.field("center", &Collider::center);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }
void Collider::OnDisable() {
    if (auto* w = World::CurrentOrNull())
        if (auto* p = w->FindService<PhysicsWorld>()) p->Remove(*this);
}
void Collider::OnDestroy() {
    OnDisable();
    if (auto* w = World::CurrentOrNull())
        if (auto* p = w->FindService<PhysicsWorld>()) p->Forget(*this);
}

void Collider::ShapeChanged() {
    if (slot_ >= 0) PhysicsWorld::Current().Rebuild(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

NIVALOR_REGISTER_COMPONENT(Collider)

// ---- Shapes --------------------------------------------------------------------------

void BoxCollider::Describe(TypeDescriber<BoxCollider>& f) {
    f.field("size", &BoxCollider::size);
    f.check([](const BoxCollider& c) -> CheckResult {
        for (float v : {c.size.x, c.size.y, c.size.z})
            if (!(v > 0) || !std::isfinite(v))
                return {"size", "every edge must be greater than zero, got [" + Num(c.size.x) + ", " + Num(c.size.y) +
                                    ", " + Num(c.size.z) + "]"};
        return {};
    });
}
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}
NIVALOR_REGISTER_COMPONENT(BoxCollider)

void SphereCollider::Describe(TypeDescriber<SphereCollider>& f) {
    f.field("radius", &SphereCollider::radius);
    f.check([](const SphereCollider& c) { return Positive("radius", c.radius); });
}
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}
NIVALOR_REGISTER_COMPONENT(SphereCollider)

void CapsuleCollider::Describe(TypeDescriber<CapsuleCollider>& f) {
    f.field("radius", &CapsuleCollider::radius);
    f.field("height", &CapsuleCollider::height);
    f.field("direction", &CapsuleCollider::direction);
    f.check([](const CapsuleCollider& c) -> CheckResult {
        if (auto r = Positive("radius", c.radius); !r.field.empty()) return r;
        if (auto r = Positive("height", c.height); !r.field.empty()) return r;
        if (c.direction < 0 || c.direction > 2)
            return {"direction", "expected 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(c.direction)};
        return {};
    });
}
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction < 0 || direction > 2 ? 1 : direction;
    return s;
}
NIVALOR_REGISTER_COMPONENT(CapsuleCollider)

void MeshCollider::Describe(TypeDescriber<MeshCollider>& f) {
    f.field("vertices", &MeshCollider::vertices);
    f.field("triangles", &MeshCollider::triangles);
    f.check([](const MeshCollider& c) -> CheckResult {
        if (c.triangles.empty()) return {"triangles", "a mesh collider needs at least one triangle"};
        if (c.triangles.size() % 3 != 0)
            return {"triangles", "expected three indices per triangle, got " + std::to_string(c.triangles.size())};
        for (int i : c.triangles)
            if (i < 0 || static_cast<size_t>(i) >= c.vertices.size())
                return {"triangles", "index " + std::to_string(i) + " is outside the " +
                                         std::to_string(c.vertices.size()) + " vertices"};
        return {};
    });
}
ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.vertices = &vertices;
    s.triangles = &triangles;
    return s;
}
NIVALOR_REGISTER_COMPONENT(MeshCollider)

// ---- Character controller ------------------------------------------------------------

void CharacterController::Describe(TypeDescriber<CharacterController>& f) {
    f.field("height", &CharacterController::height);
    f.field("radius", &CharacterController::radius);
    f.field("stepOffset", &CharacterController::stepOffset);
    f.field("slopeLimit", &CharacterController::slopeLimit);
    f.field("skinWidth", &CharacterController::skinWidth);
    f.check([](const CharacterController& c) -> CheckResult {
        if (auto r = Positive("radius", c.radius); !r.field.empty()) return r;
        if (auto r = Positive("height", c.height); !r.field.empty()) return r;
        if (!(c.stepOffset >= 0)) return {"stepOffset", "must not be negative, got " + Num(c.stepOffset)};
        if (!(c.skinWidth >= 0)) return {"skinWidth", "must not be negative, got " + Num(c.skinWidth)};
        return {};
    });
}
ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
}
CollisionFlags CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    Vec3 moved;
    collisionFlags_ = PhysicsWorld::Current().MoveController(*this, motion, moved);
    const double dt = World::Current().time().deltaTime;
    velocity_ = dt > 0 ? moved * static_cast<float>(1.0 / dt) : Vec3{};
    return collisionFlags_;
}
NIVALOR_REGISTER_COMPONENT(CharacterController)

// ---- Rigidbody -----------------------------------------------------------------------

void Rigidbody::Describe(TypeDescriber<Rigidbody>& f) {
    f.field("mass", &Rigidbody::mass);
    f.field("drag", &Rigidbody::drag);
    f.field("angularDrag", &Rigidbody::angularDrag);
    f.field("useGravity", &Rigidbody::useGravity);
    f.field("isKinematic", &Rigidbody::isKinematic);
    f.field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    f.check([](const Rigidbody& rb) -> CheckResult {
        if (auto r = Positive("mass", rb.mass); !r.field.empty()) return r;
        if (!(rb.drag >= 0)) return {"drag", "must not be negative, got " + Num(rb.drag)};
        if (!(rb.angularDrag >= 0)) return {"angularDrag", "must not be negative, got " + Num(rb.angularDrag)};
        return {};
    });
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }
void Rigidbody::OnDisable() {
    if (auto* w = World::CurrentOrNull())
        if (auto* p = w->FindService<PhysicsWorld>()) p->Remove(*this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

Vec3 Rigidbody::velocity() const {
    if (slot_ < 0) return pendingVelocity_;
    return PhysicsWorld::Current().GetVelocity(*this, false);
}
void Rigidbody::setVelocity(Vec3 v) {
    if (slot_ < 0) pendingVelocity_ = v;
    else PhysicsWorld::Current().SetVelocity(*this, v, false);
}
Vec3 Rigidbody::angularVelocity() const {
    if (slot_ < 0) return pendingAngular_;
    return PhysicsWorld::Current().GetVelocity(*this, true);
}
void Rigidbody::setAngularVelocity(Vec3 w) {
    if (slot_ < 0) pendingAngular_ = w;
    else PhysicsWorld::Current().SetVelocity(*this, w, true);
}
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (slot_ >= 0) PhysicsWorld::Current().AddForce(*this, force, mode, nullptr, false);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (slot_ >= 0) PhysicsWorld::Current().AddForce(*this, torque, mode, nullptr, true);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (slot_ >= 0) PhysicsWorld::Current().AddForce(*this, force, mode, &position, false);
}
void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (slot_ < 0) return;
    Vec3 centre = transform().position();
    Vec3 from = position - Vec3{0, upwardsModifier, 0};
    Vec3 d = centre - from;
    const float dist = (centre - position).magnitude();
    if (radius > 0 && dist >= radius) return;
    const float len = d.magnitude();
    if (len < 1e-6f) return;
    const float scale = radius > 0 ? 1.f - dist / radius : 1.f;
    AddForce(d * (force * scale / len), mode);
}

NIVALOR_REGISTER_COMPONENT(Rigidbody)

}  // namespace engine
