#pragma once
// A baked navigation mesh (one graph) and the queries the agents need.
//
// Built from a triangle soup: every triangle is either walkable ground (still subject
// to the slope limit) or an obstacle that blocks the ground under and around it. Two
// kinds of volume are marked when the mesh is built:
// - cut volumes: the ground inside carries the cut's own area, so NavMesh::SetCut can
//   switch those polygons off and on again; a path query sees the change at once;
// - ladder volumes: the off-mesh links of the input must lie inside one (their
//   midpoint does); an agent crossing such a link is "traversing".
// Coordinates are engine units (metres, Y up). Not thread-safe; main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NavBox {
    Vec3 center;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float yaw = 0;  // degrees about Y
    bool Contains(Vec3 p) const;
};

struct NavCutVolume {
    std::string name;  // the name doors and level scripts switch it by
    NavBox box;
};

struct NavLadderVolume {
    std::string name;
    NavBox box;
};

struct NavLinkInput {
    std::string name;
    Vec3 start, end;
    float radius = 0.5f;  // how far from each end the link is picked up
    bool bidirectional = true;
};

struct NavBuildSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentHeight = 1.6f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;  // degrees
    int regionMinSize = 8;       // cells per side
    int regionMergeSize = 20;
    float edgeMaxLength = 12.f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.f;  // in cells
    float detailSampleMaxError = 1.f;
};

struct NavMeshBuildInput {
    std::vector<Vec3> vertices;
    std::vector<int> indices;        // three per triangle, into `vertices`
    std::vector<uint8_t> walkable;   // one per triangle: 1 ground, 0 obstacle
    std::vector<NavCutVolume> cuts;  // at most NavMesh::kMaxCuts
    std::vector<NavLadderVolume> ladders;
    std::vector<NavLinkInput> links;

    // Appends an axis-aligned box (12 triangles); its top face is ground when `walkableTop`.
    void AddBox(Vec3 center, Vec3 halfExtents, bool walkableTop);
    // Appends a flat rectangle of ground at height `y`.
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float y);
    // A stable 64-bit hash of the input and the settings; the bake cache's key.
    uint64_t Hash(const NavBuildSettings& settings) const;
};

struct NavPathCorner {
    Vec3 position;
    bool linkStart = false;  // an off-mesh link starts here and ends at the next corner
};

enum class NavPathStatus { Complete, Partial, Failed };

struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::vector<NavPathCorner> corners;  // from the start point to the end point
    bool ok() const { return status != NavPathStatus::Failed; }
    float Length() const;
};

// Outcome of a build or a load. `mesh` is null when it failed, and `error` says why.
struct NavMeshResult;

class NavMesh {
public:
    static constexpr int kMaxCuts = 60;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes the mesh. Fails (with the reason) on malformed input, more than kMaxCuts
    // cuts, a link whose midpoint lies in no ladder volume, or geometry that yields no
    // walkable polygon.
    [[nodiscard]] static NavMeshResult Build(const NavMeshBuildInput& input, const NavBuildSettings& settings = {});
    // The baked form, to store in the cache and Load again. Cut states are not stored.
    std::string Serialize() const;
    [[nodiscard]] static NavMeshResult Load(std::string_view bytes);
    // The input hash the mesh was baked from (0 when unknown).
    uint64_t sourceHash() const;

    // Shortest path between the points nearest to `from` and `to` within `searchExtents`
    // (half-sizes of the box searched around each point). A goal that cannot be reached
    // gives a Partial path to the reachable point closest to it; Failed means no start
    // or goal polygon near enough, or no path at all.
    NavPath FindPath(Vec3 from, Vec3 to, Vec3 searchExtents = {2.f, 4.f, 2.f}) const;

    // The walkable point nearest to `p` within `maxDistance` (polygons switched off by
    // a cut are not walkable), or nothing.
    std::optional<Vec3> NearestWalkablePoint(Vec3 p, float maxDistance) const;

    // Switches a cut's polygons off (`on` true) or back on. Unknown names return false.
    bool SetCut(std::string_view name, bool on);
    bool HasCut(std::string_view name) const;
    bool IsCutOn(std::string_view name) const;
    std::vector<std::string> cutNames() const;
    int linkCount() const;
    int polygonCount() const;

    // Moves a point along the walkable surface toward `target` (sliding along walls),
    // keeping it on the mesh; `polyHint` carries the polygon between calls (0 = look it
    // up, from 1 m above `from` to 7 m below). Returns the new point on the surface, or
    // `target` with `polyHint` 0 when no polygon is near. Links are not crossed.
    Vec3 MoveAlongSurface(Vec3 from, Vec3 target, uint64_t& polyHint) const;

    struct Impl;
    // Raw access for benchmarks that compare the facade with the library on the same
    // data; not for game code.
    Impl& impl() const { return *impl_; }

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct NavMeshResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    explicit operator bool() const { return mesh != nullptr; }
};

}  // namespace engine
