#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr float kQueryFar = 1e5f;       // a ray "to infinity" ends here, metres
constexpr float kTriggerDepth = 0.f;    // overlap: contact distance at or below this
constexpr float kContactDepth = 0.01f;  // touch: contact distance at or below this
constexpr int kNoSlot = -1;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 V(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
Quat Q(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 WorldScale(const Transform& t) {
    Vec3 s = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) s = s * p->localScale;
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// A query skips objects that are not colliders of the scene (the query's own probe).
bool Ours(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() >= 0;
}

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// One collider met by a controller sweep.
struct SweepHit {
    int slot = kNoSlot;
    float fraction = 1.f;
    Vec3 point, normal;
};

// Which part of the scene a Bullet object stands for.
enum class ObjKind : int { Collider = 0, Body = 1 };

}  // namespace

struct PhysicsWorld::Impl {
    struct ColliderRec {
        Collider* c = nullptr;
        uint64_t id = 0;
        bool trigger = false;
        bool controller = false;
        int body = kNoSlot;       // the body this collider moves with (also for triggers)
        int child = kNoSlot;      // child index in the body's compound (solid colliders of a body)
        Vec3 scale{1, 1, 1};
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleIndexVertexArray> meshData;
        std::vector<btScalar> meshVertices;
        std::vector<int> meshIndices;
        std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or controller
        btTransform pose;                           // last pose given to Bullet (own object)
        ColliderShape dims;                         // the dimensions the shape was built with
    };
    struct BodyRec {
        Rigidbody* rb = nullptr;
        uint64_t id = 0;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders
        std::unique_ptr<btRigidBody> bt;
        std::vector<int> colliders;  // solid colliders in compound child order
        bool kinematic = false, gravity = true, continuous = false;
        float mass = 1, drag = 0, angularDrag = 0;
        Vec3 writtenPosition;
        Quat writtenRotation;
        btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    };
    struct PairKey {
        uint64_t a, b;  // collider ids, a < b
        friend bool operator<(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
        friend bool operator==(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }
    };
    struct Contact {
        PairKey key;
        uint64_t objA, objB;  // object ids of the two sides, for the order
        int slotA, slotB;     // slotA holds key.a
        Vec3 point, normalOnB;  // normal from B towards A (B is slotB)
    };

    World* world = nullptr;
    int hook = 0;

    // Pairs the broadphase keeps are checked again at every step (layers, ignores and
    // body kinds can change); a pair that may not touch loses its contacts.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl = nullptr;
        explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&Near); }
        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            Impl* impl = static_cast<Dispatcher&>(d).impl;
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!impl->Interact(a, b)) {
                if (pair.m_algorithm) {
                    btManifoldArray manifolds;
                    pair.m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
                }
                return;
            }
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
        }
    };

    btDefaultCollisionConfiguration config;
    std::unique_ptr<Dispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dyn;
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->MayEverInteract(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                         static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;

    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    size_t liveColliders = 0;

    uint32_t matrix[32];  // bit j of matrix[i]: layers i and j interact
    std::set<PairKey> ignored;

    // Callback order: by (smaller object id, larger object id), then by collider ids.
    static bool ContactOrder(const Contact& x, const Contact& y) {
        const uint64_t xl = std::min(x.objA, x.objB), xh = std::max(x.objA, x.objB);
        const uint64_t yl = std::min(y.objA, y.objB), yh = std::max(y.objA, y.objB);
        if (xl != yl) return xl < yl;
        if (xh != yh) return xh < yh;
        return x.key < y.key;
    }
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 exit, 3 collision enter
        Contact contact;
    };

    std::vector<PairKey> triggersPrev, triggersNow, collisionsPrev, collisionsNow;  // sorted
    std::vector<Contact> triggerContacts, collisionContacts;
    std::vector<Event> events;
    std::vector<Ref<Component>> receivers;
    bool stepping = false;
    // Buffers of the outermost CharacterController::Move (a hit callback may move again).
    std::vector<SweepHit> moveTouched;
    std::vector<Ref<Collider>> moveHits;
    std::vector<Ref<Component>> moveReceivers;
    int moveDepth = 0;

    explicit Impl(World& w);
    ~Impl();

    // ---- lookup
    int ColliderSlot(const btCollisionObject* o, int childIndex) const {
        if (!o) return kNoSlot;
        const int idx = o->getUserIndex();
        if (idx < 0) return kNoSlot;
        if (o->getUserIndex2() == static_cast<int>(ObjKind::Collider)) return idx;
        const BodyRec& b = bodies[static_cast<size_t>(idx)];
        if (b.colliders.empty()) return kNoSlot;
        if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.colliders.size()) childIndex = 0;
        return b.colliders[static_cast<size_t>(childIndex)];
    }
    // The collider a query hit: a body's compound names its child in the shape info.
    int HitSlot(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        return ColliderSlot(o, BodyOf(o) && info ? info->m_triangleIndex : -1);
    }
    const BodyRec* BodyOf(const btCollisionObject* o) const {
        if (!o || o->getUserIndex() < 0 || o->getUserIndex2() != static_cast<int>(ObjKind::Body)) return nullptr;
        return &bodies[static_cast<size_t>(o->getUserIndex())];
    }
    int LayerOf(const btCollisionObject* o) const {
        if (const BodyRec* b = BodyOf(o)) return b->rb->gameObject().layer;
        const int s = ColliderSlot(o, 0);
        return s < 0 ? 0 : colliders[static_cast<size_t>(s)].c->gameObject().layer;
    }
    bool LayersInteract(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (matrix[a] >> b) & 1u;
    }
    bool Ignored(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Interact(const btCollisionObject* a, const btCollisionObject* b) const;
    bool MayEverInteract(const btCollisionObject* a, const btCollisionObject* b) const;

    // ---- membership
    int NewCollider();
    void BuildShape(ColliderRec& r);
    btTransform ColliderWorldPose(const ColliderRec& r) const;
    btTransform BodyPose(const Rigidbody& rb) const;
    void AddOwnObject(ColliderRec& r, int slot);
    void RemoveCollider(int slot, bool fromBody);
    void RebuildBody(int bodySlot);
    int BodyFor(const Collider& c) const;
    void DropPairs(uint64_t colliderId);

    // ---- step
    void Sync();
    void ApplyBodySettings(BodyRec& b, bool force);
    void WriteBack();
    void CollectContacts();
    // Takes the layer pairs the project's table says never touch, when the table changed.
    void ApplyLayerTable();
    uint32_t appliedTableGeneration = 0;
    bool tableApplied = false;
    void Report();
    void Deliver(int slotReceiver, int slotOther, int kind, const Contact* contact, bool receiverIsA);

    // A collider whose object or self is being destroyed takes part in nothing more.
    static bool Leaving(const ColliderRec& r) {
        return !r.c || r.c->destroyRequested() || r.c->gameObject().destroyRequested();
    }

    // ---- queries
    bool QueryAccepts(int slot, uint32_t mask, bool hitTriggers) const;
    bool ContainsPoint(const ColliderRec& r, const btVector3& p) const;
};

PhysicsWorld::Impl::Impl(World& w) : world(&w) {
    dispatcher = std::make_unique<Dispatcher>(&config);
    dispatcher->impl = this;
    dyn = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    dyn->setGravity(btVector3(0, -9.81f, 0));
    filter.impl = this;
    dyn->getPairCache()->setOverlapFilterCallback(&filter);
    // Deterministic solver order: no randomised constraint order.
    dyn->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    for (uint32_t& row : matrix) row = 0xFFFFFFFFu;
}

PhysicsWorld::Impl::~Impl() {
    for (BodyRec& b : bodies)
        if (b.bt) dyn->removeRigidBody(b.bt.get());
    for (ColliderRec& r : colliders)
        if (r.object) dyn->removeCollisionObject(r.object.get());
}

bool PhysicsWorld::Impl::Ignored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored.empty()) return false;
    auto ids = [&](const btCollisionObject* o, uint64_t out[], size_t& n) {
        n = 0;
        if (const BodyRec* body = BodyOf(o)) {
            for (int s : body->colliders)
                if (n < 8) out[n++] = colliders[static_cast<size_t>(s)].id;
        } else if (int s = ColliderSlot(o, 0); s >= 0) {
            out[n++] = colliders[static_cast<size_t>(s)].id;
        }
    };
    uint64_t ia[8], ib[8];
    size_t na, nb;
    ids(a, ia, na);
    ids(b, ib, nb);
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (ignored.count(PairKey{std::min(ia[i], ib[j]), std::max(ia[i], ib[j])})) return true;
    return false;
}

// The broadphase keeps a pair unless neither side can ever move: two static colliders,
// or two parts of one body (facts that change only by leaving and re-entering the scene).
bool PhysicsWorld::Impl::MayEverInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getUserIndex() < 0 || b->getUserIndex() < 0) return false;
    auto mover = [&](const btCollisionObject* o, int& bodySlot) {
        if (BodyOf(o)) {
            bodySlot = o->getUserIndex();
            return true;
        }
        const ColliderRec& r = colliders[static_cast<size_t>(o->getUserIndex())];
        bodySlot = r.body;
        return r.controller || r.body >= 0;
    };
    int sa = kNoSlot, sb = kNoSlot;
    const bool ma = mover(a, sa), mb = mover(b, sb);
    if (sa >= 0 && sa == sb) return false;
    return ma || mb;
}

// Whether two Bullet objects may touch at all: the layer matrix, pairwise ignores,
// triggers against movers only, and solid pairs only where something is dynamic.
bool PhysicsWorld::Impl::Interact(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getUserIndex() < 0 || b->getUserIndex() < 0) return false;
    const BodyRec* ba = BodyOf(a);
    const BodyRec* bb = BodyOf(b);
    auto info = [&](const btCollisionObject* o, const BodyRec* body, bool& trigger, bool& mover, bool& dynamic,
                    int& bodySlot) {
        trigger = false;
        if (body) {
            mover = true;
            dynamic = !body->kinematic;
            bodySlot = o->getUserIndex();
            return;
        }
        const ColliderRec& r = colliders[static_cast<size_t>(o->getUserIndex())];
        trigger = r.trigger;
        mover = r.controller || r.body >= 0;
        dynamic = false;
        bodySlot = r.body;
    };
    bool ta, ma, da, tb, mb, db;
    int sa, sb;
    info(a, ba, ta, ma, da, sa);
    info(b, bb, tb, mb, db, sb);
    if (sa >= 0 && sa == sb) return false;  // parts of one body
    if (ta && tb) return false;
    if (ta || tb) {
        if (!(ma || mb)) return false;
    } else if (!(da || db)) {
        return false;
    }
    if (!LayersInteract(LayerOf(a), LayerOf(b))) return false;
    return !Ignored(a, b);
}

int PhysicsWorld::Impl::NewCollider() {
    if (!freeColliders.empty()) {
        int s = freeColliders.back();
        freeColliders.pop_back();
        return s;
    }
    colliders.emplace_back();
    return static_cast<int>(colliders.size()) - 1;
}

void PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
    const ColliderShape s = r.c->shape();
    r.dims = s;
    r.dims.vertices = nullptr;
    r.dims.triangles = nullptr;
    const Vec3 k = r.scale;
    r.meshData.reset();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            btVector3 half(std::max(1e-4f, s.size.x * k.x * 0.5f), std::max(1e-4f, s.size.y * k.y * 0.5f),
                           std::max(1e-4f, s.size.z * k.z * 0.5f));
            auto box = std::make_unique<btBoxShape>(half);
            // Keep the margin inside small boxes.
            box->setMargin(std::min<btScalar>(0.04f, half.minAxis() * 0.5f));
            r.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            r.shape = std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({k.x, k.y, k.z})));
            break;
        case ColliderShape::Kind::Capsule: {
            const float axisScale = s.axis == 0 ? k.x : (s.axis == 1 ? k.y : k.z);
            const float other = s.axis == 0 ? std::max(k.y, k.z) : (s.axis == 1 ? std::max(k.x, k.z) : std::max(k.x, k.y));
            const float radius = std::max(1e-4f, s.radius * other);
            const float cyl = std::max(0.f, s.height * axisScale - 2 * radius);
            if (s.axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
            else if (s.axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
            else r.shape = std::make_unique<btCapsuleShape>(radius, cyl);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto& vs = *s.vertices;
            const auto& ts = *s.triangles;
            r.meshVertices.clear();
            for (Vec3 v : vs) {
                r.meshVertices.push_back(v.x * k.x);
                r.meshVertices.push_back(v.y * k.y);
                r.meshVertices.push_back(v.z * k.z);
            }
            r.meshIndices.clear();
            const size_t n = ts.size() / 3 * 3;
            for (size_t i = 0; i < n; ++i) {
                const int idx = ts[i];
                r.meshIndices.push_back(idx >= 0 && static_cast<size_t>(idx) < vs.size() ? idx : 0);
            }
            if (r.meshIndices.empty() || vs.empty()) {
                // Not loadable from scene data; built from code it collides as nothing.
                r.shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (r.body >= 0 && !r.trigger) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (size_t i = 0; i + 2 < r.meshVertices.size(); i += 3)
                    hull->addPoint(btVector3(r.meshVertices[i], r.meshVertices[i + 1], r.meshVertices[i + 2]), false);
                hull->recalcLocalAabb();
                r.shape = std::move(hull);
                break;
            }
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(r.meshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(vs.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            r.meshData = std::make_unique<btTriangleIndexVertexArray>();
            r.meshData->addIndexedMesh(mesh, PHY_INTEGER);
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
            break;
        }
    }
}

btTransform PhysicsWorld::Impl::ColliderWorldPose(const ColliderRec& r) const {
    const Transform& t = r.c->transform();
    const Quat rot = t.rotation();
    const Vec3 pos = t.position() + rot * (r.c->center * r.scale);
    return btTransform(Bt(rot), Bt(pos));
}

btTransform PhysicsWorld::Impl::BodyPose(const Rigidbody& rb) const {
    const Transform& t = rb.transform();
    return btTransform(Bt(t.rotation()), Bt(t.position()));
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRec& r, int slot) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(slot);
    r.object->setUserIndex2(static_cast<int>(ObjKind::Collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.controller || r.body >= 0) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    if (r.controller || r.body >= 0) r.object->setActivationState(DISABLE_DEACTIVATION);
    if (r.dims.kind == ColliderShape::Kind::Mesh && r.meshData) {
        // Rays and sweeps see a mesh from its front only.
    }
    r.pose = ColliderWorldPose(r);
    r.object->setWorldTransform(r.pose);
    dyn->addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

int PhysicsWorld::Impl::BodyFor(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    if (!rb || rb->slot_ < 0) return kNoSlot;
    return rb->slot_;
}

void PhysicsWorld::Impl::DropPairs(uint64_t id) {
    auto has = [id](const PairKey& k) { return k.a == id || k.b == id; };
    std::erase_if(triggersPrev, has);
    std::erase_if(collisionsPrev, has);
}

void PhysicsWorld::Impl::RemoveCollider(int slot, bool fromBody) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (r.object) dyn->removeCollisionObject(r.object.get());
    r.object.reset();
    const int body = r.body;
    const bool inCompound = r.child >= 0;
    DropPairs(r.id);
    r.c->slot_ = kNoSlot;
    r.c = nullptr;
    r.shape.reset();
    r.meshData.reset();
    r.body = kNoSlot;
    r.child = kNoSlot;
    freeColliders.push_back(slot);
    --liveColliders;
    if (fromBody && inCompound && body >= 0) {
        std::erase(bodies[static_cast<size_t>(body)].colliders, slot);
        RebuildBody(body);
    }
}

void PhysicsWorld::Impl::RebuildBody(int bodySlot) {
    BodyRec& b = bodies[static_cast<size_t>(bodySlot)];
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    if (b.bt) {
        lin = b.bt->getLinearVelocity();
        ang = b.bt->getAngularVelocity();
        dyn->removeRigidBody(b.bt.get());
    } else {
        lin = Bt(b.rb->pendingVelocity_);
        ang = Bt(b.rb->pendingAngular_);
    }
    const btTransform bodyPose = BodyPose(*b.rb);
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
    const btTransform inv = bodyPose.inverse();
    for (size_t i = 0; i < b.colliders.size(); ++i) {
        ColliderRec& r = colliders[static_cast<size_t>(b.colliders[i])];
        r.child = static_cast<int>(i);
        b.compound->addChildShape(inv * ColliderWorldPose(r), r.shape.get());
    }
    btCollisionShape* shape = b.compound.get();
    // One convex collider at the body's origin is used as it is: continuous detection
    // works on convex shapes only.
    if (b.colliders.size() == 1) {
        const btTransform& local = b.compound->getChildTransform(0);
        btCollisionShape* only = b.compound->getChildShape(0);
        if (only->isConvex() && local.getOrigin().length2() < 1e-12f &&
            local.getRotation().angle(btQuaternion::getIdentity()) < 1e-5f)
            shape = only;
    }
    if (b.colliders.empty()) {
        b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    }
    b.mass = b.rb->mass > 0 ? b.rb->mass : 1.f;
    b.kinematic = b.rb->isKinematic;
    btVector3 inertia(0, 0, 0);
    const btScalar mass = b.kinematic ? 0 : b.mass;
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = bodyPose;
    ci.m_friction = 0.6f;
    ci.m_restitution = 0.f;
    b.bt = std::make_unique<btRigidBody>(ci);
    b.bt->setUserIndex(bodySlot);
    b.bt->setUserIndex2(static_cast<int>(ObjKind::Body));
    dyn->addRigidBody(b.bt.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyBodySettings(b, true);
    if (!b.kinematic) {
        b.bt->setLinearVelocity(lin);
        b.bt->setAngularVelocity(ang);
    }
    b.writtenPosition = b.rb->transform().position();
    b.writtenRotation = b.rb->transform().rotation();
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& bt = *b.bt;
    const float mass = rb.mass > 0 ? rb.mass : 1.f;
    if (force || rb.isKinematic != b.kinematic || mass != b.mass) {
        b.kinematic = rb.isKinematic;
        b.mass = mass;
        dyn->removeRigidBody(&bt);
        if (b.kinematic) {
            bt.setMassProps(0, btVector3(0, 0, 0));
            bt.setCollisionFlags((bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                 ~btCollisionObject::CF_STATIC_OBJECT);
            bt.setActivationState(DISABLE_DEACTIVATION);
            bt.setLinearVelocity(btVector3(0, 0, 0));
            bt.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            bt.getCollisionShape()->calculateLocalInertia(mass, inertia);
            bt.setCollisionFlags(bt.getCollisionFlags() &
                                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            bt.setMassProps(mass, inertia);
            bt.updateInertiaTensor();
            bt.forceActivationState(ACTIVE_TAG);
            bt.setDeactivationTime(0);
        }
        dyn->addRigidBody(&bt, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        force = true;
    }
    if (force || rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        bt.setFlags(b.gravity ? bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bt.setGravity(b.gravity ? dyn->getGravity() : btVector3(0, 0, 0));
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        // Per-second drag as Bullet's damping fraction per second.
        bt.setDamping(std::clamp(b.drag / (1.f + b.drag), 0.f, 1.f),
                      std::clamp(b.angularDrag / (1.f + b.angularDrag), 0.f, 1.f));
    }
    const bool continuous = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
    if (force || continuous != b.continuous) {
        b.continuous = continuous;
        if (continuous) {
            btVector3 centre;
            btScalar radius = 0.1f;
            bt.getCollisionShape()->getBoundingSphere(centre, radius);
            bt.setCcdMotionThreshold(radius * 0.5f);
            bt.setCcdSweptSphereRadius(radius * 0.4f);
        } else {
            bt.setCcdMotionThreshold(0);
            bt.setCcdSweptSphereRadius(0);
        }
    }
}

// Before a step: every own object and kinematic body follows its Transform; a dynamic
// body whose Transform was moved by code is teleported there.
void PhysicsWorld::Impl::Sync() {
    for (ColliderRec& r : colliders) {
        if (!r.c || !r.object) continue;
        const btTransform pose = ColliderWorldPose(r);
        if (SamePose(pose, r.pose)) continue;
        r.pose = pose;
        r.object->setWorldTransform(pose);
        dyn->updateSingleAabb(r.object.get());
    }
    for (BodyRec& b : bodies) {
        if (!b.rb || !b.bt) continue;
        ApplyBodySettings(b, false);
        const Transform& t = b.rb->transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (b.kinematic || !(p == b.writtenPosition) || !(q == b.writtenRotation)) {
            const btTransform pose(Bt(q), Bt(p));
            if (!SamePose(pose, b.bt->getWorldTransform())) {
                b.bt->setWorldTransform(pose);
                b.bt->setInterpolationWorldTransform(pose);
                if (!b.kinematic) b.bt->activate(true);
                dyn->updateSingleAabb(b.bt.get());
            }
            b.writtenPosition = p;
            b.writtenRotation = q;
        }
        b.preLinear = b.bt->getLinearVelocity();
        b.preAngular = b.bt->getAngularVelocity();
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRec& b : bodies) {
        if (!b.rb || !b.bt || b.kinematic || !b.bt->isActive()) continue;
        const btTransform& pose = b.bt->getWorldTransform();
        Transform& t = b.rb->transform();
        t.setPosition(V(pose.getOrigin()));
        t.setRotation(Q(pose.getRotation()));
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::ApplyLayerTable() {
    const uint32_t generation = TagsAndLayers::generation();
    if (tableApplied && generation == appliedTableGeneration) return;
    tableApplied = true;
    appliedTableGeneration = generation;
    if (const TagsAndLayers* table = TagsAndLayers::Active())
        for (auto [a, b] : table->ignoredCollisions()) {
            matrix[static_cast<size_t>(a)] &= ~(1u << b);
            matrix[static_cast<size_t>(b)] &= ~(1u << a);
        }
}

void PhysicsWorld::Impl::CollectContacts() {
    triggerContacts.clear();
    collisionContacts.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!Interact(oa, ob)) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            int sa = ColliderSlot(oa, pt.m_index0), sb = ColliderSlot(ob, pt.m_index1);
            if (sa < 0 || sb < 0 || sa == sb) continue;
            const ColliderRec& ra = colliders[static_cast<size_t>(sa)];
            const ColliderRec& rb = colliders[static_cast<size_t>(sb)];
            if (Leaving(ra) || Leaving(rb)) continue;
            const bool trigger = ra.trigger || rb.trigger;
            if (pt.getDistance() > (trigger ? kTriggerDepth : kContactDepth)) continue;
            Contact c;
            Vec3 normalOnB = V(pt.m_normalWorldOnB);
            if (ra.id > rb.id) {
                std::swap(sa, sb);
                normalOnB = normalOnB * -1.f;
            }
            const ColliderRec& a = colliders[static_cast<size_t>(sa)];
            const ColliderRec& b = colliders[static_cast<size_t>(sb)];
            c.key = PairKey{a.id, b.id};
            c.slotA = sa;
            c.slotB = sb;
            c.objA = a.c->gameObject().instanceId();
            c.objB = b.c->gameObject().instanceId();
            c.point = (V(pt.getPositionWorldOnA()) + V(pt.getPositionWorldOnB())) * 0.5f;
            c.normalOnB = normalOnB;
            (trigger ? triggerContacts : collisionContacts).push_back(c);
            break;  // one contact per pair and manifold is enough
        }
    }
    auto unique = [&](std::vector<Contact>& v) {
        std::sort(v.begin(), v.end(), ContactOrder);
        v.erase(std::unique(v.begin(), v.end(), [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                v.end());
    };
    unique(triggerContacts);
    unique(collisionContacts);
}

void PhysicsWorld::Impl::Deliver(int slotReceiver, int slotOther, int kind, const Contact* contact, bool receiverIsA) {
    ColliderRec& rr = colliders[static_cast<size_t>(slotReceiver)];
    ColliderRec& ro = colliders[static_cast<size_t>(slotOther)];
    if (!rr.c || !ro.c) return;
    Ref<Collider> other(ro.c);
    receivers.clear();
    GameObject& go = rr.c->gameObject();
    for (auto& comp : go.components()) receivers.emplace_back(comp.get());
    Rigidbody* body = rr.c->attachedRigidbody();
    if (body && &body->gameObject() != &go)
        for (auto& comp : body->gameObject().components()) receivers.emplace_back(comp.get());
    Collision col;
    if (kind == 3 && contact) {
        col.collider = ro.c;
        col.rigidbody = ro.c->attachedRigidbody();
        col.point = contact->point;
        col.normal = receiverIsA ? contact->normalOnB : contact->normalOnB * -1.f;
        auto velocityAt = [&](const ColliderRec& r) {
            if (r.body < 0) return Vec3{};
            const BodyRec& b = bodies[static_cast<size_t>(r.body)];
            if (!b.bt || b.kinematic) return Vec3{};
            const btVector3 rel = Bt(contact->point) - b.bt->getCenterOfMassPosition();
            return V(b.preLinear + b.preAngular.cross(rel));
        };
        col.relativeVelocity = velocityAt(rr) - velocityAt(ro);
        col.impactSpeed = col.relativeVelocity.magnitude();
    }
    // Handles: a callback may add, remove or destroy components. Steps never nest, so
    // the list is not touched by a callback.
    for (auto& ref : receivers) {
        Component* c = ref.get();
        Collider* o = other.get();
        if (!c || !o || c->destroyRequested() || !c->awoken()) continue;
        if (o->slot_ < 0) return;  // the other side left the scene meanwhile
        switch (kind) {
            case 0: c->OnTriggerEnter(*o); break;
            case 1: c->OnTriggerStay(*o); break;
            case 2: c->OnTriggerExit(*o); break;
            default: c->OnCollisionEnter(col); break;
        }
    }
}

void PhysicsWorld::Impl::Report() {
    // Triggers: enter / stay for pairs overlapping now, exit for pairs that were and are
    // not, when both sides are still in the scene (a removed collider dropped its pairs).
    // The pair lists are kept sorted; every buffer is reused from step to step.
    events.clear();
    triggersNow.clear();
    for (const Contact& c : triggerContacts) {
        triggersNow.push_back(c.key);
        const bool was = std::binary_search(triggersPrev.begin(), triggersPrev.end(), c.key);
        events.push_back({was ? 1 : 0, c});
    }
    std::sort(triggersNow.begin(), triggersNow.end());
    for (const PairKey& k : triggersPrev) {
        if (std::binary_search(triggersNow.begin(), triggersNow.end(), k)) continue;
        Contact c{};
        c.key = k;
        c.slotA = c.slotB = kNoSlot;
        for (size_t i = 0; i < colliders.size(); ++i) {
            if (!colliders[i].c) continue;
            if (colliders[i].id == k.a) c.slotA = static_cast<int>(i);
            if (colliders[i].id == k.b) c.slotB = static_cast<int>(i);
        }
        if (c.slotA < 0 || c.slotB < 0) continue;
        if (Leaving(colliders[static_cast<size_t>(c.slotA)]) || Leaving(colliders[static_cast<size_t>(c.slotB)])) continue;
        c.objA = colliders[static_cast<size_t>(c.slotA)].c->gameObject().instanceId();
        c.objB = colliders[static_cast<size_t>(c.slotB)].c->gameObject().instanceId();
        events.push_back({2, c});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return ContactOrder(x.contact, y.contact);
    });
    triggersPrev.swap(triggersNow);

    collisionsNow.clear();
    for (const Contact& c : collisionContacts) {
        collisionsNow.push_back(c.key);
        if (!std::binary_search(collisionsPrev.begin(), collisionsPrev.end(), c.key)) events.push_back({3, c});
    }
    std::sort(collisionsNow.begin(), collisionsNow.end());
    collisionsPrev.swap(collisionsNow);

    // Deliver: the side with the smaller object id first.
    auto live = [&](int slot, uint64_t id) {
        return slot >= 0 && colliders[static_cast<size_t>(slot)].c && colliders[static_cast<size_t>(slot)].id == id;
    };
    for (const Event& e : events) {
        const Contact& c = e.contact;
        const bool aFirst = c.objA <= c.objB;
        const int first = aFirst ? c.slotA : c.slotB, second = aFirst ? c.slotB : c.slotA;
        const uint64_t firstId = aFirst ? c.key.a : c.key.b, secondId = aFirst ? c.key.b : c.key.a;
        if (!live(first, firstId) || !live(second, secondId)) continue;
        Deliver(first, second, e.kind, &c, aFirst);
        if (!live(first, firstId) || !live(second, secondId)) continue;
        Deliver(second, first, e.kind, &c, !aFirst);
    }
}

bool PhysicsWorld::Impl::QueryAccepts(int slot, uint32_t mask, bool hitTriggers) const {
    if (slot < 0) return false;
    const ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.c) return false;
    if (r.trigger && !hitTriggers) return false;
    const int layer = r.c->gameObject().layer;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

bool PhysicsWorld::Impl::ContainsPoint(const ColliderRec& r, const btVector3& p) const {
    btTransform pose = r.object ? r.object->getWorldTransform() : btTransform::getIdentity();
    if (!r.object && r.body >= 0) {
        const BodyRec& b = bodies[static_cast<size_t>(r.body)];
        pose = b.bt->getWorldTransform() * b.compound->getChildTransform(r.child);
    }
    const btVector3 l = pose.invXform(p);
    const btCollisionShape* s = r.shape.get();
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            return std::fabs(l.x()) <= h.x() && std::fabs(l.y()) <= h.y() && std::fabs(l.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return l.length() <= static_cast<const btSphereShape*>(s)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(s);
            const int up = c->getUpAxis();
            const btScalar half = c->getHalfHeight();
            btVector3 q(0, 0, 0);  // the closest point of the axis segment
            q[up] = std::clamp(l[up], -half, half);
            return (l - q).length() <= c->getRadius();
        }
        default: return false;  // meshes are seen from outside only
    }
}

// ---- PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    Impl* impl = impl_.get();
    impl->hook = world.AddPhaseHook(Phase::Physics, [&world] {
        if (auto* p = world.FindService<PhysicsWorld>()) p->Step(world.time().fixedDeltaTime);
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (impl_) {
        // Components still registered (never the case after a World ends) forget us.
        for (auto& r : impl_->colliders)
            if (r.c) r.c->slot_ = kNoSlot;
        for (auto& b : impl_->bodies)
            if (b.rb) b.rb->slot_ = kNoSlot;
        impl_->world->RemovePhaseHook(impl_->hook);
    }
}

PhysicsWorld::PhysicsWorld(PhysicsWorld&& other) noexcept : impl_(std::move(other.impl_)) {}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Service<PhysicsWorld>(); }

size_t PhysicsWorld::colliderCount() const { return impl_->liveColliders; }

void PhysicsWorld::Add(Collider& c) {
    Impl& m = *impl_;
    if (c.slot_ >= 0) return;
    const int slot = m.NewCollider();
    Impl::ColliderRec& r = m.colliders[static_cast<size_t>(slot)];
    r.c = &c;
    r.id = c.instanceId() ? c.instanceId() : reinterpret_cast<uintptr_t>(&c);
    r.trigger = c.isTrigger;
    r.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    r.body = r.controller ? kNoSlot : m.BodyFor(c);
    r.child = kNoSlot;
    r.scale = WorldScale(c.transform());
    c.slot_ = slot;
    ++m.liveColliders;
    m.BuildShape(r);
    if (r.body >= 0 && !r.trigger) {
        m.bodies[static_cast<size_t>(r.body)].colliders.push_back(slot);
        m.RebuildBody(r.body);
    } else {
        m.AddOwnObject(r, slot);
    }
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.slot_ < 0) return;
    impl_->RemoveCollider(c.slot_, true);
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (c.slot_ < 0) return;
    Remove(c);
    if (c.isActiveAndEnabled()) Add(c);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.slot_ >= 0) return;
    int slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        m.bodies.emplace_back();
        slot = static_cast<int>(m.bodies.size()) - 1;
    }
    Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
    b = Impl::BodyRec{};
    b.rb = &rb;
    b.id = rb.instanceId();
    rb.slot_ = slot;
    // Colliders already in the scene that now belong to this body move into it.
    std::vector<Collider*> moved;
    for (auto& r : m.colliders)
        if (r.c && !r.controller && r.c->attachedRigidbody() == &rb) moved.push_back(r.c);
    for (Collider* c : moved) m.RemoveCollider(c->slot_, true);
    m.RebuildBody(slot);
    for (Collider* c : moved) Add(*c);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.slot_ < 0) return;
    const int slot = rb.slot_;
    Impl::BodyRec& b = m.bodies[static_cast<size_t>(slot)];
    rb.pendingVelocity_ = V(b.bt->getLinearVelocity());
    rb.pendingAngular_ = V(b.bt->getAngularVelocity());
    std::vector<Collider*> members;
    for (auto& r : m.colliders)
        if (r.c && r.body == slot) members.push_back(r.c);
    for (Collider* c : members) m.RemoveCollider(c->slot_, false);
    m.dyn->removeRigidBody(b.bt.get());
    b = Impl::BodyRec{};
    rb.slot_ = kNoSlot;
    m.freeBodies.push_back(slot);
    // Its colliders stay in the scene, now static (or under an outer body).
    for (Collider* c : members)
        if (c->isActiveAndEnabled()) Add(*c);
}

Vec3 PhysicsWorld::GetVelocity(const Rigidbody& rb, bool angular) const {
    const auto& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    return V(angular ? b.bt->getAngularVelocity() : b.bt->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, Vec3 v, bool angular) {
    auto& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    if (b.kinematic) return;
    if (angular) b.bt->setAngularVelocity(Bt(v));
    else b.bt->setLinearVelocity(Bt(v));
    b.bt->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& rb, Vec3 force, ForceMode mode, const Vec3* atPoint, bool torque) {
    auto& b = impl_->bodies[static_cast<size_t>(rb.slot_)];
    impl_->ApplyBodySettings(b, false);
    if (b.kinematic) return;
    btRigidBody& bt = *b.bt;
    btVector3 f = Bt(force);
    const bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (massless) {
        if (torque) {
            // Angular "acceleration" / velocity change: through the inertia tensor.
            const btMatrix3x3& invI = bt.getInvInertiaTensorWorld();
            btMatrix3x3 I = invI.inverse();
            f = I * f;
        } else {
            f *= b.mass;
        }
    }
    bt.activate(true);
    if (torque) {
        if (instant) bt.applyTorqueImpulse(f);
        else bt.applyTorque(f);
        return;
    }
    if (atPoint) {
        const btVector3 rel = Bt(*atPoint) - bt.getCenterOfMassPosition();
        if (instant) bt.applyImpulse(f, rel);
        else bt.applyForce(f, rel);
    } else {
        if (instant) bt.applyCentralImpulse(f);
        else bt.applyCentralForce(f);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& mx = impl_->matrix;
    if (ignore) {
        mx[a] &= ~(1u << b);
        mx[b] &= ~(1u << a);
    } else {
        mx[a] |= 1u << b;
        mx[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersInteract(a, b); }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const Impl::PairKey k{std::min(a.instanceId(), b.instanceId()), std::max(a.instanceId(), b.instanceId())};
    if (ignore) impl_->ignored.insert(k);
    else impl_->ignored.erase(k);
}

void PhysicsWorld::Forget(const Collider& c) {
    const uint64_t id = c.instanceId();
    for (auto it = impl_->ignored.begin(); it != impl_->ignored.end();)
        it = (it->a == id || it->b == id) ? impl_->ignored.erase(it) : std::next(it);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->ignored.count({std::min(a.instanceId(), b.instanceId()), std::max(a.instanceId(), b.instanceId())}) > 0;
}

Vec3 PhysicsWorld::gravity() const { return V(impl_->dyn->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->dyn->setGravity(Bt(g));
    for (auto& b : impl_->bodies)
        if (b.bt && b.gravity) b.bt->setGravity(Bt(g));
}

void PhysicsWorld::Step(double dt) {
    Impl& m = *impl_;
    if (dt <= 0 || m.stepping) return;
    m.stepping = true;
    m.ApplyLayerTable();
    m.Sync();
    m.dyn->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    m.WriteBack();
    m.CollectContacts();
    m.Report();
    m.stepping = false;
}

// ---- Queries --------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const RayQuery& q) {
    Impl& m = *impl_;
    const float len = q.direction.magnitude();
    if (!(len > 1e-8f) || !(q.maxDistance > 0)) return std::nullopt;
    const Vec3 dir = q.direction * (1.f / len);
    const float dist = std::min(q.maxDistance, kQueryFar);
    const btVector3 from = Bt(q.origin), to = Bt(q.origin + dir * dist);
    const bool hitTriggers = q.triggers == TriggerMode::Include ||
                             (q.triggers == TriggerMode::ProjectDefault && queriesHitTriggers);
    struct Cb : btCollisionWorld::RayResultCallback {
        Impl* m;
        uint32_t mask;
        bool triggers;
        btVector3 from;
        int slot = kNoSlot;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Ours(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int s = m->HitSlot(r.m_collisionObject, r.m_localShapeInfo);
            if (!m->QueryAccepts(s, mask, triggers)) return m_closestHitFraction;
            if (m->ContainsPoint(m->colliders[static_cast<size_t>(s)], from)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            slot = s;
            normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
            return r.m_hitFraction;
        }
    } cb;
    cb.m = &m;
    cb.mask = q.layerMask.value();
    cb.triggers = hitTriggers;
    cb.from = from;
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    m.dyn->rayTest(from, to, cb);
    if (cb.slot < 0) return std::nullopt;
    RayHit hit;
    hit.collider = m.colliders[static_cast<size_t>(cb.slot)].c;
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = q.origin + dir * hit.distance;
    btVector3 n = cb.normal;
    if (n.length2() > 0) n.normalize();
    if (n.dot(Bt(dir)) > 0) n = -n;
    hit.normal = V(n);
    return hit;
}

size_t PhysicsWorld::BoxCastAll(const BoxCastQuery& q, std::span<RayHit> out, std::vector<RayHit>* all) {
    Impl& m = *impl_;
    const uint32_t mask = q.layerMask.value();
    const btVector3 half(std::max(1e-4f, std::fabs(q.halfExtents.x)), std::max(1e-4f, std::fabs(q.halfExtents.y)),
                         std::max(1e-4f, std::fabs(q.halfExtents.z)));
    btBoxShape box(half);
    box.setMargin(std::min<btScalar>(0.01f, half.minAxis() * 0.5f));
    const btTransform start(Bt(q.orientation), Bt(q.center));
    struct Found {
        int slot;
        float distance;
        Vec3 point, normal;
    };
    std::vector<Found> found;
    auto add = [&](int slot, float distance, Vec3 point, Vec3 normal) {
        for (Found& f : found)
            if (f.slot == slot) {
                if (distance < f.distance) f = {slot, distance, point, normal};
                return;
            }
        found.push_back({slot, distance, point, normal});
    };
    const float len = q.direction.magnitude();
    const Vec3 dir = len > 1e-8f ? q.direction * (1.f / len) : Vec3{};

    // Colliders already overlapping the start box.
    {
        btCollisionObject probe;
        probe.setCollisionShape(&box);
        probe.setWorldTransform(start);
        probe.setUserIndex(-1);
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* m;
            uint32_t mask;
            std::function<void(int)> hit;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return Ours(proxy);
            }
            btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper* w1, int, int i1) override {
                const btCollisionObject* o0 = w0->getCollisionObject();
                const bool probeIs0 = o0->getUserIndex() < 0;
                const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : o0;
                int child = probeIs0 ? i1 : i0;
                if (!m->BodyOf(other)) child = -1;
                if (m->BodyOf(other)) child = probeIs0 ? w1->m_index : w0->m_index;
                const int s = m->ColliderSlot(other, child);
                if (m->QueryAccepts(s, mask, false)) hit(s);
                return 0;
            }
        } cb;
        cb.m = &m;
        cb.mask = mask;
        cb.hit = [&](int s) { add(s, 0.f, q.center, dir * -1.f); };
        m.dyn->contactTest(&probe, cb);
    }
    if (len > 1e-8f && q.maxDistance > 0) {
        const float dist = std::min(q.maxDistance, kQueryFar);
        const btTransform end(Bt(q.orientation), Bt(q.center + dir * dist));
        struct Cb : btCollisionWorld::ConvexResultCallback {
            Impl* m;
            uint32_t mask;
            std::function<void(int, float, Vec3, Vec3)> hit;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return Ours(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
                const int s = m->HitSlot(r.m_hitCollisionObject, r.m_localShapeInfo);
                if (!m->QueryAccepts(s, mask, false)) return m_closestHitFraction;
                btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
                hit(s, r.m_hitFraction, V(r.m_hitPointLocal), V(n));
                return m_closestHitFraction;  // keep going: every hit counts
            }
        } cb;
        cb.m = &m;
        cb.mask = mask;
        cb.hit = [&](int s, float f, Vec3 p, Vec3 n) { add(s, f * dist, p, n); };
        m.dyn->convexSweepTest(&box, start, end, cb);
    }
    std::sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return m.colliders[static_cast<size_t>(a.slot)].c->gameObject().instanceId() <
               m.colliders[static_cast<size_t>(b.slot)].c->gameObject().instanceId();
    });
    size_t written = 0;
    for (const Found& f : found) {
        RayHit h;
        h.collider = m.colliders[static_cast<size_t>(f.slot)].c;
        h.distance = f.distance;
        h.point = f.point;
        h.normal = f.normal;
        if (all) all->push_back(h);
        else if (written < out.size()) out[written] = h;
        else break;
        ++written;
    }
    return written;
}

// ---- Character controller -------------------------------------------------------------

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, Vec3 motion, Vec3& moved) {
    Impl& m = *impl_;
    m.ApplyLayerTable();
    moved = {};
    if (cc.slot_ < 0) Add(cc);
    if (cc.slot_ < 0) return CollisionFlags::None;
    Impl::ColliderRec* rec = &m.colliders[static_cast<size_t>(cc.slot_)];
    // Dimensions changed since the shape was built: rebuild (the pairs stay).
    const Vec3 scale = WorldScale(cc.transform());
    if (rec->dims.height != cc.height || rec->dims.radius != cc.radius || !(rec->scale == scale)) {
        rec->scale = scale;
        m.BuildShape(*rec);
        rec->object->setCollisionShape(rec->shape.get());
        m.dyn->updateSingleAabb(rec->object.get());
    }
    auto* capsule = static_cast<btConvexShape*>(rec->shape.get());
    const btCollisionObject* self = rec->object.get();
    const int selfLayer = cc.gameObject().layer;
    const float skin = std::max(0.f, cc.skinWidth);
    const float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * 3.14159265f / 180.f);

    Transform& t = cc.transform();
    const Vec3 offset = t.rotation() * (cc.center * scale);
    Vec3 p = t.position() + offset;
    const Vec3 start = p;

    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{++m.moveDepth};
    std::vector<SweepHit> ownTouched;
    std::vector<Ref<Collider>> ownHits;
    std::vector<Ref<Component>> ownReceivers;
    const bool outermost = m.moveDepth == 1;
    std::vector<SweepHit>& touched = outermost ? m.moveTouched : ownTouched;
    std::vector<Ref<Collider>>& hitColliders = outermost ? m.moveHits : ownHits;
    std::vector<Ref<Component>>& comps = outermost ? m.moveReceivers : ownReceivers;
    touched.clear();
    hitColliders.clear();
    auto touch = [&](const SweepHit& h) {
        for (SweepHit& x : touched)
            if (x.slot == h.slot) return;
        touched.push_back(h);
    };

    // What the capsule can never touch is left out before the narrow phase: its own
    // object (it would always overlap itself), trigger volumes and layers it ignores.
    auto candidate = [&](const btCollisionObject* o) {
        if (o == self || o->getUserIndex() < 0) return false;
        if (!m.BodyOf(o) && m.colliders[static_cast<size_t>(o->getUserIndex())].trigger) return false;
        if (!m.LayersInteract(selfLayer, m.LayerOf(o))) return false;
        return !m.Ignored(self, o);
    };
    auto accepts = [&](const btCollisionObject* o, int slot) {
        if (o == self || slot < 0) return false;
        const Impl::ColliderRec& r = m.colliders[static_cast<size_t>(slot)];
        if (!r.c || r.trigger) return false;
        if (!m.LayersInteract(selfLayer, m.LayerOf(o))) return false;
        return !m.Ignored(self, o);
    };

    // Sweeps the capsule from `from` by `delta`; the closest blocking hit, if any.
    auto sweep = [&](Vec3 from, Vec3 delta) {
        SweepHit best;
        const float len = delta.magnitude();
        if (len < 1e-7f) return best;
        struct Cb : btCollisionWorld::ConvexResultCallback {
            Impl* m;
            const decltype(accepts)* ok;
            const decltype(candidate)* worth;
            btVector3 dir;
            SweepHit* best;
            // The candidate test runs before the narrow phase: a sweep of the capsule
            // against itself (or a volume it stands in) starts inside and costs a
            // penetration-depth solve.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return Ours(proxy) && (*worth)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
                const int s = m->HitSlot(r.m_hitCollisionObject, r.m_localShapeInfo);
                if (!(*ok)(r.m_hitCollisionObject, s)) return m_closestHitFraction;
                btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
                if (n.length2() > 0) n.normalize();
                if (n.dot(dir) > -1e-3f) return m_closestHitFraction;  // moving away or along it
                if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
                m_closestHitFraction = r.m_hitFraction;
                best->slot = s;
                best->fraction = r.m_hitFraction;
                best->point = V(r.m_hitPointLocal);
                best->normal = V(n);
                return r.m_hitFraction;
            }
        } cb;
        cb.m = &m;
        cb.ok = &accepts;
        cb.worth = &candidate;
        cb.dir = Bt(delta * (1.f / len));
        cb.best = &best;
        const btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(from + delta));
        m.dyn->convexSweepTest(capsule, a, b, cb);
        return best;
    };
    // Moves along `delta` up to the first hit, keeping the skin gap. Returns the hit.
    auto advance = [&](Vec3& pos, Vec3 delta) {
        SweepHit h = sweep(pos, delta);
        const float len = delta.magnitude();
        if (h.slot < 0) {
            pos = pos + delta;
            return h;
        }
        const float go = std::max(0.f, h.fraction * len - skin);
        pos = pos + delta * (go / len);
        touch(h);
        return h;
    };

    // A sweep meeting the edge of a ledge reports a slanted normal; the face under the
    // contact point tells whether it is ground to stand on.
    auto StandsOnFace = [&](const SweepHit& h, Vec3 centre) {
        Vec3 toAxis{centre.x - h.point.x, 0, centre.z - h.point.z};
        const float d = toAxis.magnitude();
        const Vec3 inward = d > 1e-6f ? toAxis * (0.01f / d) : Vec3{};
        const btVector3 from = Bt(h.point + inward + Vec3{0, 0.05f, 0}), to = Bt(h.point + inward - Vec3{0, 0.05f, 0});
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        const btCollisionObject* target =
            h.slot >= 0 && m.colliders[static_cast<size_t>(h.slot)].object
                ? m.colliders[static_cast<size_t>(h.slot)].object.get()
                : (h.slot >= 0 && m.colliders[static_cast<size_t>(h.slot)].body >= 0
                       ? m.bodies[static_cast<size_t>(m.colliders[static_cast<size_t>(h.slot)].body)].bt.get()
                       : nullptr);
        if (!target) return false;
        m.dyn->rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                             const_cast<btCollisionObject*>(target), target->getCollisionShape(),
                             target->getWorldTransform(), ray);
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= cosSlope;
    };

    // Out of anything the capsule starts inside (a body moved into it, a teleport).
    for (int iter = 0; iter < 4; ++iter) {
        rec->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p)));
        struct Cb : btCollisionWorld::ContactResultCallback {
            Impl* m;
            const decltype(accepts)* ok;
            const decltype(candidate)* worth;
            const btCollisionObject* self;
            btVector3 push{0, 0, 0};
            float deepest = 0;
            SweepHit hit;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return Ours(proxy) && (*worth)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                const bool selfIs0 = w0->getCollisionObject() == self;
                const btCollisionObjectWrapper* other = selfIs0 ? w1 : w0;
                int child = m->BodyOf(other->getCollisionObject()) ? other->m_index : -1;
                const int s = m->ColliderSlot(other->getCollisionObject(), child);
                if (!(*ok)(other->getCollisionObject(), s)) return 0;
                const btScalar d = cp.getDistance();
                if (d >= -1e-4f) return 0;
                // The normal points from B to A; push the capsule away from the other side.
                const btVector3 n = selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                if (-d > deepest) {
                    deepest = -d;
                    push = n * (-d);
                    hit.slot = s;
                    hit.point = V(selfIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
                    hit.normal = V(n);
                }
                return 0;
            }
        } cb;
        cb.m = &m;
        cb.ok = &accepts;
        cb.worth = &candidate;
        cb.self = self;
        m.dyn->contactTest(rec->object.get(), cb);
        if (cb.hit.slot < 0) break;
        p = p + V(cb.push) + V(cb.push.length2() > 0 ? cb.push.normalized() : btVector3(0, 0, 0)) * skin;
        touch(cb.hit);
    }
    const size_t touchedBeforeMove = touched.size();

    const float halfHeight = std::max(cc.height * scale.y, 2 * cc.radius * std::max(scale.x, scale.z)) * 0.5f;
    const float feetBefore = p.y - halfHeight;
    const Vec3 horiz{motion.x, 0, motion.z};
    const float up = std::max(0.f, motion.y), down = std::max(0.f, -motion.y);
    const bool stepping = cc.isGrounded() && horiz.magnitude() > 1e-6f && cc.stepOffset > 0;

    // One try of the move: up (the rise plus the step height), sideways sliding along
    // what blocks, then down (the step height back plus the fall). `failedStep` is set
    // when a lifted try comes down on something it could not have stepped onto.
    auto attempt = [&](float stepUp, Vec3& pos, bool& failedStep) {
        CollisionFlags flags = CollisionFlags::None;
        failedStep = false;
        float lifted = 0;
        if (up + stepUp > 0) {
            const Vec3 before = pos;
            SweepHit h = advance(pos, Vec3{0, up + stepUp, 0});
            if (h.slot >= 0) flags = flags | CollisionFlags::Above;
            lifted = pos.y - before.y;
        }
        const float stepLifted = std::clamp(lifted - up, 0.f, stepUp);

        Vec3 remaining = horiz;
        for (int iter = 0; iter < 4 && remaining.magnitude() > 1e-6f; ++iter) {
            const float len = remaining.magnitude();
            SweepHit h = advance(pos, remaining);
            if (h.slot < 0) break;
            flags = flags | (h.normal.y >= cosSlope ? CollisionFlags::Below
                                                    : (h.normal.y < -cosSlope ? CollisionFlags::Above : CollisionFlags::Sides));
            Vec3 rest = remaining * (1.f - std::min(1.f, std::max(0.f, h.fraction * len - skin) / len));
            rest = rest - h.normal * Dot(rest, h.normal);
            // Walls and edges never lift the capsule; only walkable slopes do.
            if (h.normal.y < cosSlope) rest.y = std::min(rest.y, 0.f);
            remaining = rest;
        }

        Vec3 fall{0, -(down + stepLifted), 0};
        for (int iter = 0; iter < 3 && fall.magnitude() > 1e-6f; ++iter) {
            const float len = fall.magnitude();
            SweepHit h = advance(pos, fall);
            if (h.slot < 0) break;
            // An edge counts as ground only where the step could have reached it.
            const bool reachableEdge =
                h.point.y <= feetBefore + std::max(0.f, cc.stepOffset) + 1e-3f && StandsOnFace(h, pos);
            if (h.normal.y >= cosSlope || reachableEdge) {
                flags = flags | CollisionFlags::Below;
                break;
            }
            if (stepLifted > 0) failedStep = true;
            flags = flags | CollisionFlags::Sides;
            Vec3 rest = fall * (1.f - std::min(1.f, std::max(0.f, h.fraction * len - skin) / len));
            fall = rest - h.normal * Dot(rest, h.normal);
        }
        return flags;
    };

    const Vec3 from = p;
    bool failedStep = false;
    CollisionFlags flags = attempt(stepping ? cc.stepOffset : 0.f, p, failedStep);
    if (failedStep) {
        // The step led onto a ledge too high: move again as if there were no step.
        touched.resize(touchedBeforeMove);
        p = from;
        flags = attempt(0.f, p, failedStep);
    }

    t.setPosition(p - offset);
    moved = p - start;
    rec->pose = m.ColliderWorldPose(*rec);
    rec->object->setWorldTransform(rec->pose);
    m.dyn->updateSingleAabb(rec->object.get());

    // Hit callbacks, in the order the colliders were met.
    const float moveLength = motion.magnitude();
    const Vec3 moveDir = moveLength > 1e-8f ? motion * (1.f / moveLength) : Vec3{};
    Ref<CharacterController> alive(&cc);
    for (const SweepHit& h : touched) hitColliders.emplace_back(m.colliders[static_cast<size_t>(h.slot)].c);
    for (size_t i = 0; i < touched.size(); ++i) {
        Collider* other = hitColliders[i].get();
        if (!other || !alive) continue;
        ControllerColliderHit hit;
        hit.controller = &cc;
        hit.collider = other;
        hit.rigidbody = other->attachedRigidbody();
        hit.point = touched[i].point;
        hit.normal = touched[i].normal;
        hit.moveDirection = moveDir;
        hit.moveLength = moveLength;
        comps.clear();
        for (auto& c : cc.gameObject().components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyRequested() || !c->awoken() || !hitColliders[i]) continue;
            c->OnControllerColliderHit(hit);
        }
    }
    return flags;
}

}  // namespace engine
