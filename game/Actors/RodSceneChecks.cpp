// The antagonist's scene rules that `--check-scenes` applies to the files as written:
// way points that name a state the antagonist cannot take on arrival, zones without
// way points, start points outside their start zone, ladder links outside every ladder
// volume, and, in a scene with a navigation graph, geometry that yields no mesh and
// antagonist start points off that mesh (one bake per such scene, in memory).
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Actors/WaypointBehaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/reflect/SceneJson.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

namespace {

using nlohmann::json;
using engine::scene_json::Fields;
using engine::scene_json::IsA;

// Gives the first component that is of the base type or derived from it, or null when the object
// has none or its list is malformed.
const json* FindComponent(const json& object, std::string_view base) {
    auto cs = object.find("components");
    if (cs == object.end() || !cs->is_array()) return nullptr;
    for (const json& c : *cs)
        if (IsA(c, base)) return &c;
    return nullptr;
}

// Accepts exactly three numbers. Anything else gives nullopt, which lets callers keep their
// default instead of reading half a vector.
std::optional<engine::Vec3> ReadVec(const json& o, const char* key) {
    auto v = o.find(key);
    if (v == o.end() || !v->is_array() || v->size() != 3) return std::nullopt;
    for (const json& x : *v)
        if (!x.is_number()) return std::nullopt;
    return engine::Vec3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// Reads a reference written as {"ref": "id"}. Null fields, a missing key or another shape all give
// an empty string, so callers need no checks of their own.
std::string RefId(const json* fields, const char* key) {
    if (!fields) return {};
    auto r = fields->find(key);
    if (r == fields->end() || !r->is_object()) return {};
    auto id = r->find("ref");
    return id != r->end() && id->is_string() ? id->get<std::string>() : std::string();
}

// ---- Objects of one file with their world poses ------------------------------------------

struct Pose {
    engine::Vec3 position;
    engine::Quat rotation = engine::Quat::Identity();
    engine::Vec3 scale{1, 1, 1};
};

// Points into the parsed document, which must outlive each Objects map built from it.
struct Placed {
    const json* object = nullptr;
    Pose pose;
};

using Objects = std::map<std::string, Placed>;

// Walks an object and its children, turning local transforms into world poses. Parts missing from
// a transform keep position 0, no rotation and scale 1.
void Index(const json& object, const Pose& parent, Objects& out) {
    if (!object.is_object()) return;
    Pose local;
    if (auto t = object.find("transform"); t != object.end() && t->is_object()) {
        if (auto p = ReadVec(*t, "position")) local.position = *p;
        if (auto r = ReadVec(*t, "rotation")) local.rotation = engine::Quat::Euler(*r);
        if (auto s = ReadVec(*t, "scale")) local.scale = *s;
    }
    Pose world;
    // Scale comes first, then rotation, then the parent's position: under an unrotated parent at
    // (10,0,0) with scale 2, a child at (1,0,0) lands at (12,0,0).
    world.position = parent.position + parent.rotation * (parent.scale * local.position);
    world.rotation = parent.rotation * local.rotation;
    world.scale = parent.scale * local.scale;
    // An object without an id cannot be referred to and is left out, but its children are still
    // visited with the right pose. If an id occurs twice, the later object replaces the earlier.
    if (auto id = object.find("id"); id != object.end() && id->is_string()) out[id->get<std::string>()] = {&object, world};
    if (object.contains("prefab")) return;  // its inside is the prefab's
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const json& child : *children) Index(child, world, out);
}

// Root objects start from the identity pose, so their local transform is their world pose.
Objects IndexFile(const json& doc) {
    Objects out;
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
        for (const json& o : *objects) Index(o, Pose{}, out);
    return out;
}

// The box of the object's first box collider (trigger or not), in world space.
std::optional<engine::NavBox> ColliderBox(const Placed& p) {
    const json* box = FindComponent(*p.object, "BoxCollider");
    if (!box) return std::nullopt;
    // A collider that gives no size or center counts as a unit cube around the object's origin.
    engine::Vec3 size{1, 1, 1}, center{};
    if (const json* f = Fields(*box)) {
        if (auto s = ReadVec(*f, "size")) size = *s;
        if (auto c = ReadVec(*f, "center")) center = *c;
    }
    engine::NavBox b;
    // The center offset is scaled and turned with the object, as a child's position is in Index.
    b.center = p.pose.position + p.pose.rotation * (p.pose.scale * center);
    // The absolute value keeps mirrored objects valid: size 2 at scale -3 gives a half extent of
    // 3, not -3.
    b.halfExtents = engine::Vec3{std::fabs(size.x * p.pose.scale.x), std::fabs(size.y * p.pose.scale.y),
                                 std::fabs(size.z * p.pose.scale.z)} *
                    0.5f;
    // NavBox is given a turn about the vertical only; pitch and roll are not carried over.
    b.yaw = p.pose.rotation.eulerAngles().y;
    return b;
}


// ---- Rules over one object ------------------------------------------------------------------

std::string WaypointState(const json& object) {
    // An empty result means no fault, here and in ZoneWithoutWayPoints. A way point that names no
    // state passes too.
    const json* wp = FindComponent(object, "WaypointBehaviour");
    const json* f = wp ? Fields(*wp) : nullptr;
    if (!f || !f->contains("state") || !(*f)["state"].is_string()) return {};
    const std::string state = (*f)["state"];
    auto parsed = engine::EnumParse<RodState>(state);
    if (!parsed || WaypointBehaviour::IsArrivalState(*parsed)) return {};  // an unknown name is the loader's fault
    return "WaypointBehaviour.state " + state +
           ": a way point gives the state taken on arrival; ATTACK, RANDOM_WAY and the FOLLOWING_ states need a target it "
           "cannot give";
}

// Looks at direct children only, so a way point nested deeper does not count. Prefab instances are
// passed over because their children are not written in this object.
std::string ZoneWithoutWayPoints(const json& object) {
    if (!FindComponent(object, "WayPointsZoneBehaviour") || object.contains("prefab")) return {};
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const json& child : *children)
            if (child.is_object() && FindComponent(child, "WaypointBehaviour")) return {};
    return "way-point zone without way points (a child object with a WaypointBehaviour): the antagonist would never walk "
           "there";
}

// ---- Rules across the objects of a file --------------------------------------------------

void StartPointsInsideStartZone(const std::string& file, const Objects& objects, std::vector<std::string>& faults) {
    // Works for both kinds of scene controller: the antagonist's has a list of start positions,
    // the player's a single one. The rule applies only where the object names a start zone as
    // well.
    for (const auto& [id, placed] : objects) {
        std::vector<std::string> starts;
        const json* fields = nullptr;
        if (const json* c = FindComponent(*placed.object, "RodSceneController")) {
            fields = Fields(*c);
            if (fields && fields->contains("startPositions") && (*fields)["startPositions"].is_array())
                for (const json& r : (*fields)["startPositions"])
                    if (r.is_object() && r.contains("ref") && r["ref"].is_string()) starts.push_back(r["ref"]);
        } else if (const json* p = FindComponent(*placed.object, "PlayerSceneController")) {
            fields = Fields(*p);
            if (std::string s = RefId(fields, "startPosition"); !s.empty()) starts.push_back(s);
        }
        const std::string zoneId = RefId(fields, "startZone");
        if (starts.empty() || zoneId.empty()) continue;
        auto zone = objects.find(zoneId);
        if (zone == objects.end()) continue;  // a dangling reference is the loader's fault to report
        auto box = ColliderBox(zone->second);
        if (!box) {
            // Without a box nothing can be tested, so the zone itself is reported once instead of
            // each of its start positions.
            faults.push_back(file + ": object '" + id + "': start zone '" + zoneId + "' has no box volume");
            continue;
        }
        for (const std::string& s : starts) {
            auto start = objects.find(s);
            if (start == objects.end()) continue;
            // Compares world positions, so a start point under a moved or scaled parent is judged
            // where it really stands.
            if (!box->Contains(start->second.pose.position))
                faults.push_back(file + ": object '" + id + "': start position '" + s + "' lies outside its start zone '" +
                                 zoneId + "'");
        }
    }
}

// Ladder boxes are collected in a first pass, because the map is ordered by id and a link may come
// before its ladder.
void LinksInsideLadderVolumes(const std::string& file, const Objects& objects, std::vector<std::string>& faults) {
    std::vector<engine::NavBox> ladders;
    for (const auto& [id, placed] : objects)
        if (FindComponent(*placed.object, "LadderTriggerBehaviour"))
            if (auto box = ColliderBox(placed)) ladders.push_back(*box);
    for (const auto& [id, placed] : objects) {
        const json* link = FindComponent(*placed.object, "NavLadderLink");
        if (!link) continue;
        const json* f = Fields(*link);
        auto start = objects.find(RefId(f, "start")), end = objects.find(RefId(f, "end"));
        if (start == objects.end() || end == objects.end()) continue;  // the loader names a missing end
        // The middle of the link is tested, not its ends, which may reach out of the volume: ends
        // at heights 0 and 4 are judged at 2. One ladder containing it is enough.
        const engine::Vec3 mid = (start->second.pose.position + end->second.pose.position) * 0.5f;
        bool inside = false;
        for (const auto& l : ladders) inside = inside || l.Contains(mid);
        if (!inside)
            faults.push_back(file + ": object '" + id +
                             "': ladder link lies outside every ladder volume (a LadderTriggerBehaviour's box)");
    }
}

// The bake input from the file's solid colliders, as the graph gathers them when built.
engine::NavMeshBuildInput GatherBoxes(const Objects& objects, const std::vector<std::string>& ignoreTags) {
    engine::NavMeshBuildInput in;
    for (const auto& [id, placed] : objects) {
        const json& o = *placed.object;
        const std::string tag = o.value("tag", std::string("Untagged"));
        bool ignored = false;
        for (const auto& t : ignoreTags) ignored = ignored || t == tag;
        // Tagged exceptions and inactive objects add no geometry; a missing "active" counts as
        // true.
        if (ignored || o.value("active", true) == false) continue;
        if (const json* rb = FindComponent(o, "Rigidbody")) {
            const json* f = Fields(*rb);
            // A rigidbody that does not say it is kinematic is taken as a moving one.
            if (!(f && f->value("isKinematic", false))) continue;  // it moves: not geometry
        }
        const json* box = FindComponent(o, "BoxCollider");
        if (!box) continue;
        // Triggers do not block the way, so they are no part of the floor or walls.
        if (const json* f = Fields(*box); f && f->value("isTrigger", false)) continue;
        auto b = ColliderBox(placed);
        if (!b) continue;
        // Indices of the new box start at 0 and must be shifted past the vertices already
        // gathered: with 8 present, index 3 becomes 11.
        const int base = static_cast<int>(in.vertices.size());
        engine::NavMeshBuildInput unit;
        // The box is built around the origin, then turned, then moved; turning it at its final
        // place would swing it around the world's origin.
        unit.AddBox({}, b->halfExtents, true);
        const engine::Quat yaw = engine::Quat::Euler({0, b->yaw, 0});
        for (engine::Vec3 v : unit.vertices) in.vertices.push_back(yaw * v + b->center);
        for (int i : unit.indices) in.indices.push_back(base + i);
        // Appended together with the indices, so the flags stay in step with the triangles they
        // describe.
        in.walkable.insert(in.walkable.end(), unit.walkable.begin(), unit.walkable.end());
    }
    return in;
}

// Bakes the file's geometry once and tests the antagonist's start positions on the result. Files
// without a NavGraph are skipped, which saves them the bake.
void MeshRules(const std::string& file, const Objects& objects, std::vector<std::string>& faults) {
    const Placed* graph = nullptr;
    std::string graphId;
    for (const auto& [id, placed] : objects)
        if (FindComponent(*placed.object, "NavGraph")) {
            graph = &placed;
            graphId = id;
            // The first graph in id order is used, and further ones are not looked at.
            break;
        }
    if (!graph) return;
    engine::NavBuildSettings settings;
    std::vector<std::string> ignoreTags{"Door", "Player", "Rod", "Pushable"};
    if (const json* f = Fields(*FindComponent(*graph->object, "NavGraph"))) {
        // A setting the scene leaves out keeps the default of NavBuildSettings.
        settings.agentRadius = f->value("agentRadius", settings.agentRadius);
        settings.agentHeight = f->value("agentHeight", settings.agentHeight);
        settings.agentMaxClimb = f->value("agentMaxClimb", settings.agentMaxClimb);
        if (f->contains("ignoreTags") && (*f)["ignoreTags"].is_array()) {
            // A list in the scene replaces the default tags and does not add to them, so an empty
            // list ignores nothing.
            ignoreTags.clear();
            for (const json& t : (*f)["ignoreTags"])
                if (t.is_string()) ignoreTags.push_back(t);
        }
    }
    auto built = engine::NavMesh::Build(GatherBoxes(objects, ignoreTags), settings);
    if (!built) {
        faults.push_back(file + ": object '" + graphId + "': NavGraph: the walkable geometry yields no navigation mesh (" +
                         built.error + ")");
        // With no mesh, the start positions below could not be tested.
        return;
    }
    for (const auto& [id, placed] : objects) {
        const json* c = FindComponent(*placed.object, "RodSceneController");
        const json* f = c ? Fields(*c) : nullptr;
        if (!f || !f->contains("startPositions") || !(*f)["startPositions"].is_array()) continue;
        for (const json& r : (*f)["startPositions"]) {
            if (!r.is_object() || !r.contains("ref") || !r["ref"].is_string()) continue;
            auto start = objects.find(r["ref"].get<std::string>());
            if (start == objects.end()) continue;
            // A start position may be up to 0.5 from the mesh and still pass, so it need not lie
            // exactly on the surface.
            if (!built.mesh->NearestWalkablePoint(start->second.pose.position, 0.5f))
                faults.push_back(file + ": object '" + id + "': start position '" + start->first +
                                 "' places the antagonist off the navigation mesh");
        }
    }
}

// Each file is indexed and judged by itself, so a reference to an object in another file is not
// found and the rules pass over it. Files without a parsed document are skipped.
std::vector<std::string> FileRules(const std::vector<engine::CheckedFile>& files) {
    std::vector<std::string> faults;
    for (const auto& f : files) {
        if (!f.doc) continue;
        const Objects objects = IndexFile(*f.doc);
        StartPointsInsideStartZone(f.path, objects, faults);
        LinksInsideLadderVolumes(f.path, objects, faults);
        MeshRules(f.path, objects, faults);
    }
    return faults;
}

// These constants exist for the calls that initialise them, which register the checks during
// static initialisation; nothing reads their values.
[[maybe_unused]] const bool waypointCheck = engine::AddObjectCheck(WaypointState);
[[maybe_unused]] const bool zoneCheck = engine::AddObjectCheck(ZoneWithoutWayPoints);
[[maybe_unused]] const bool fileCheck = engine::AddFilesCheck(FileRules);

}  // namespace

}  // namespace game
