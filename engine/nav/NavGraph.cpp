/*
 * Turns a scene's colliders, door areas and ladders into the input of a navigation bake and
 * publishes the resulting mesh. On Awake a graph gathers triangles from solid colliders of its own
 * scene, adds the cut boxes and ladder links found there, and hands everything to the cache, which
 * loads or bakes the mesh. The mesh is then registered with NavSystem under the graph's name, and
 * OnDestroy takes it out again. If the bake fails the graph holds no mesh and registers nothing.
 */
#include "engine/nav/NavGraph.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Multiplies the local scales up the parent chain, so a child scaled 2 under a parent scaled 3
// gives 6. Skew from rotated, unevenly scaled parents is not represented.
Vec3 LossyScale(const Transform& t) {
    Vec3 s{1, 1, 1};
    for (const Transform* p = &t; p; p = p->parent()) s = s * p->localScale;
    return s;
}

// The order matters: scale in the local frame, then rotate, then translate.
Vec3 ToWorld(const Transform& t, Vec3 local) { return t.rotation() * (local * LossyScale(t)) + t.position(); }

NavBox WorldBox(const Transform& t, Vec3 size) {
    NavBox b;
    b.center = t.position();
    // The size is a full extent, so 1.2 by 2 by 1 at unit scale gives half extents 0.6, 1 and 0.5.
    // Pitch and roll are dropped; the box turns by yaw alone.
    b.halfExtents = size * LossyScale(t) * 0.5f;
    b.yaw = t.rotation().eulerAngles().y;
    return b;
}

std::string Where(const Component& c) {
    Scene* s = c.gameObject().scene();
    return (s ? s->name() + "/" : std::string()) + c.gameObject().name();
}

// Appends a box of full size `size` centred at `center` in `t`'s frame.
void AddOrientedBox(NavMeshBuildInput& in, const Transform& t, Vec3 center, Vec3 size) {
    // The box numbers its vertices from 0, so its indices shift by what is already present: after
    // one earlier box, 0 to 7 become 8 to 15.
    int base = static_cast<int>(in.vertices.size());
    NavMeshBuildInput unit;
    unit.AddBox(center, size * 0.5f, true);
    for (Vec3 v : unit.vertices) in.vertices.push_back(ToWorld(t, v));
    for (int i : unit.indices) in.indices.push_back(base + i);
    // Replaces the box's own flags with 1 for each triangle: on a tilted object another face may
    // point up, and the bake's slope test decides which ones are ground.
    in.walkable.insert(in.walkable.end(), unit.walkable.size(), 1);
}

}  // namespace

void NavGraph::Describe(TypeDescriber<NavGraph>& f) {
    f.field("graphName", &NavGraph::graphName);
    f.field("cacheName", &NavGraph::cacheName);
    f.field("ignoreTags", &NavGraph::ignoreTags);
    f.field("agentRadius", &NavGraph::agentRadius);
    f.field("agentHeight", &NavGraph::agentHeight);
    f.field("agentMaxClimb", &NavGraph::agentMaxClimb);
}

void NavMeshCut::Describe(TypeDescriber<NavMeshCut>& f) {
    f.field("cutName", &NavMeshCut::cutName);
    f.field("size", &NavMeshCut::size);
}

std::string NavMeshCut::name() const { return cutName.empty() ? gameObject().name() : cutName; }

void NavLadderLink::Describe(TypeDescriber<NavLadderLink>& f) {
    f.field("start", &NavLadderLink::start);
    f.field("end", &NavLadderLink::end);
    f.field("size", &NavLadderLink::size);
    f.field("bidirectional", &NavLadderLink::bidirectional);
}

// Three values come from the component; the other settings keep the defaults of NavBuildSettings.
NavBuildSettings NavGraph::Settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    return s;
}

NavMeshBuildInput NavGraph::Gather() const {
    NavMeshBuildInput in;
    World& w = World::Current();
    auto ignored = [&](const GameObject& o) {
        for (const auto& t : ignoreTags)
            if (o.CompareTag(t)) return true;
        return false;
    };
    Scene* mine = gameObject().scene();
    for (Collider* c : w.FindAll<Collider>()) {
        if (!c->enabled() || c->isTrigger || c->gameObject().scene() != mine || ignored(c->gameObject())) continue;
        // A body driven by physics may move away after the bake and would leave a hole or a
        // phantom floor behind.
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
        const Transform& t = c->transform();
        ColliderShape s = c->shape();
        switch (s.kind) {
            case ColliderShape::Kind::Box: AddOrientedBox(in, t, c->center, s.size); break;
            // A sphere is baked as the cube around it: radius 0.5 gives a box 1 m on each side.
            case ColliderShape::Kind::Sphere: AddOrientedBox(in, t, c->center, Vec3{1, 1, 1} * (2 * s.radius)); break;
            case ColliderShape::Kind::Capsule: {
                // Also baked as its bounding box. Radius 0.3 and height 1.8 along axis 1 give 0.6
                // by 1.8 by 0.6.
                Vec3 size{2 * s.radius, 2 * s.radius, 2 * s.radius};
                (s.axis == 0 ? size.x : s.axis == 1 ? size.y : size.z) = s.height;
                AddOrientedBox(in, t, c->center, size);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                if (!s.vertices || !s.triangles) break;
                int base = static_cast<int>(in.vertices.size());
                for (Vec3 v : *s.vertices) in.vertices.push_back(ToWorld(t, v + c->center));
                for (int i : *s.triangles) in.indices.push_back(base + i);
                // One flag per triangle, not per index: 36 indices add 12 flags. NavMesh::Build
                // refuses input where the two counts disagree.
                in.walkable.insert(in.walkable.end(), s.triangles->size() / 3, 1);
                break;
            }
        }
    }
    for (NavMeshCut* cut : w.FindAll<NavMeshCut>())
        if (cut->gameObject().scene() == mine) in.cuts.push_back({cut->name(), WorldBox(cut->transform(), cut->size)});
    for (NavLadderLink* l : w.FindAll<NavLadderLink>()) {
        if (l->gameObject().scene() != mine) continue;
        // Added before the link is checked, because the volume test below reads it back as the
        // last ladder. It stays in the input even if the link is left out.
        in.ladders.push_back({l->gameObject().name(), WorldBox(l->transform(), l->size)});
        if (!l->start || !l->end) {
            Log::Error("Navigation: " + Where(*l) + ": the ladder link needs a start and an end");
            continue;
        }
        const Vec3 from = l->start->transform().position(), to = l->end->transform().position();
        // A link outside its ladder volume would fail the whole bake: the graph is built
        // without it, and the antagonist never climbs there.
        if (!in.ladders.back().box.Contains((from + to) * 0.5f)) {
            Log::Error("Navigation: " + Where(*l) + ": the ladder link lies outside its ladder volume; left out");
            continue;
        }
        in.links.push_back({l->gameObject().name(), from, to, 0.5f, l->bidirectional});
    }
    return in;
}

void NavGraph::Awake() {
    Scene* scene = gameObject().scene();
    std::string name = cacheName.empty() ? (scene ? scene->name() : std::string("scene")) + "-" + graphName : cacheName;
    // The name goes to the cache, so other characters become underscores: "Level 1-ground" turns
    // into "Level_1-ground". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
    auto result = LoadOrBakeNavMesh(DefaultNavCacheFolder(), name, Gather(), Settings());
    if (!result) {
        Log::Error("Navigation: " + Where(*this) + ": graph \"" + graphName + "\" not built: " + result.error);
        return;
    }
    // Kept here as well as registered, so that OnDestroy can name this very mesh and built() can
    // report success.
    mesh_ = std::move(result.mesh);
    World::Current().Service<NavSystem>().AddGraph(graphName, mesh_);
}

void NavGraph::OnDestroy() {
    if (mesh_) World::Current().Service<NavSystem>().RemoveGraph(graphName, mesh_.get());
}

}  // namespace engine

NIVALOR_REGISTER_COMPONENT(engine::NavGraph)
NIVALOR_REGISTER_COMPONENT(engine::NavMeshCut)
NIVALOR_REGISTER_COMPONENT(engine::NavLadderLink)
