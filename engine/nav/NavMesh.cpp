/*
 * Builds, stores and queries a walkable mesh on top of Recast and Detour. Build checks the input,
 * voxelises the triangles, marks the cut boxes with their own area ids and turns the result into
 * one Detour tile; Load restores the same state from bytes written by Serialize. Both end in
 * Impl::Init, which sets up the mesh and its query and collects each cut's polygons. Path
 * searches, point lookups and surface moves share one filter, so switching a cut changes polygon
 * flags and takes effect in the next query.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshDetail.h"

namespace engine {

namespace {

// A route crossing more polygons than this is cut off and comes back as partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// Cut areas count up from 1 and ordinary ground has Recast's walkable area 63, so this id must
// stay clear of both.
constexpr unsigned char kLinkArea = 62;
constexpr char kMagic[4] = {'N', 'V', 'N', 'M'};
// Written into the file and mixed into the source hash, so raising it makes Load refuse older data
// and changes the hash of unchanged input.
constexpr uint32_t kFormat = 1;

// Rotates (x, z) about the box centre by the box's yaw.
Vec3 BoxLocal(const NavBox& b, Vec3 p) {
    Vec3 d = p - b.center;
    // The negative yaw undoes the box's turn. At yaw 90 a point 1 m along world x from the centre
    // becomes (0, 0, 1) in the box's frame.
    float r = -b.yaw * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
}

std::array<Vec3, 4> BoxFootprint(const NavBox& b) {
    float r = b.yaw * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    std::array<Vec3, 4> out;
    // The signs walk round the rectangle in order; a crossed order would not form the convex
    // outline that the area marking needs. At yaw 90 with half extents 0.6 and 0.5, the first
    // corner lies at (-0.5, 0.6) from the centre.
    const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        float lx = sx[i] * b.halfExtents.x, lz = sz[i] * b.halfExtents.z;
        out[i] = {b.center.x + lx * c + lz * s, b.center.y, b.center.z - lx * s + lz * c};
    }
    return out;
}

// Folds bytes in the FNV-1a manner, xor first and then multiply. Changing the start value or the
// multiplier makes new hashes disagree with those stored in serialized meshes.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw memory, so a type with padding would bring in bytes that carry no value.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes first so that neighbouring texts stay apart: "ab" then "c" must not hash
        // like "a" then "bc".
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    void Box(const NavBox& b) {
        Value(b.center);
        Value(b.halfExtents);
        Value(b.yaw);
    }
};

// Integers go out in the machine's own byte order, which Reader::Get expects as well.
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void Put64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }
void PutText(std::string& out, const std::string& s) {
    Put32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Reads fields in sequence with a sticky error: once ok is false no later read sets it back, so
// Load can read several fields and check once.
struct Reader {
    std::string_view in;
    size_t at = 0;
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (at + sizeof v > in.size()) {
            ok = false;
            return v;
        }
        // Copied instead of cast, since a field that follows a text can start at an unaligned
        // offset.
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string Text() {
        uint32_t n = Get<uint32_t>();
        // Checked before copying, so a damaged length yields an empty text and an error instead of
        // a read past the end.
        if (!ok || at + n > in.size()) {
            ok = false;
            return {};
        }
        std::string s(in.substr(at, n));
        at += n;
        return s;
    }
};

float Dist(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool NavBox::Contains(Vec3 p) const {
    Vec3 l = BoxLocal(*this, p);
    // The faces belong to the box: a point exactly at a half extent is inside.
    return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y && std::fabs(l.z) <= halfExtents.z;
}

void NavMeshBuildInput::AddBox(Vec3 c, Vec3 e, bool walkableTop) {
    int base = static_cast<int>(vertices.size());
    // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z. Corner 6 is therefore at -x,
    // +y, +z.
    for (int i = 0; i < 8; ++i)
        vertices.push_back({c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)});
    // Faces wound counter-clockwise seen from outside (Recast wants the up face's
    // normal pointing up for the slope test).
    static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (int f = 0; f < 6; ++f) {
        const int* q = faces[f];
        // Face 0 joins corners 2, 6, 7 and 3, the four with the +y bit, so it is the top.
        bool top = f == 0 && walkableTop;
        for (int t : {0, 1}) {
            // Splits the quad along its first and third corners: the top becomes triangles 2, 6, 7
            // and 2, 7, 3, both with the quad's winding.
            indices.push_back(base + q[0]);
            indices.push_back(base + q[t ? 2 : 1]);
            indices.push_back(base + q[t ? 3 : 2]);
            walkable.push_back(top ? 1 : 0);
        }
    }
}

void NavMeshBuildInput::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back({minX, y, minZ});
    vertices.push_back({maxX, y, minZ});
    vertices.push_back({maxX, y, maxZ});
    vertices.push_back({minX, y, maxZ});
    // This order makes both normals point up. With 0, 1, 2 instead, the floor would face down and
    // fail the slope test.
    for (int i : {0, 2, 1, 0, 3, 2}) indices.push_back(base + i);
    walkable.push_back(1);
    walkable.push_back(1);
}

// Identifies everything the bake depends on. A new input field must be added here too, or meshes
// baked from different input would carry the same hash. Each list is preceded by its count so that
// items cannot shift from one list to the next.
uint64_t NavMeshBuildInput::Hash(const NavBuildSettings& s) const {
    Hasher h;
    h.Value(kFormat);
    h.Value(vertices.size());
    for (const Vec3& v : vertices) h.Value(v);
    h.Value(indices.size());
    h.Bytes(indices.data(), indices.size() * sizeof(int));
    h.Value(walkable.size());
    h.Bytes(walkable.data(), walkable.size());
    h.Value(cuts.size());
    for (const auto& c : cuts) {
        h.Text(c.name);
        h.Box(c.box);
    }
    h.Value(ladders.size());
    for (const auto& l : ladders) {
        h.Text(l.name);
        h.Box(l.box);
    }
    h.Value(links.size());
    for (const auto& l : links) {
        h.Text(l.name);
        h.Value(l.start);
        h.Value(l.end);
        h.Value(l.radius);
        h.Value(l.bidirectional);
    }
    h.Value(s);
    return h.h;
}

float NavPath::Length() const {
    float len = 0;
    // Counts full 3D distance, climbs included; fewer than two corners give 0.
    for (size_t i = 1; i < corners.size(); ++i) len += Vec3::Distance(corners[i - 1].position, corners[i].position);
    return len;
}

NavMesh::Impl::~Impl() {
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMesh::Impl::Init(const unsigned char* tile, int size, std::string& error) {
    // This copy is what Serialize writes. Detour gets another one, since it links polygons and
    // changes flags in place; the stored bytes thus keep the cuts switched off.
    data.assign(reinterpret_cast<const char*>(tile), static_cast<size_t>(size));
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(copy, tile, static_cast<size_t>(size));
    mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the copy and frees it. When no mesh was allocated
    // nothing has taken ownership, so the copy is freed by hand.
    if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(copy);
        error = "the navigation data is damaged";
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        error = "the navigation query could not be set up";
        return false;
    }
    // A polygon needs the walk or the link flag, and exclusion wins: one flagged both walkable and
    // disabled is refused.
    filter.setIncludeFlags(kNavWalk | kNavLink);
    filter.setExcludeFlags(kNavDisabled);
    // Gather each cut's polygons once, so switching a cut touches only its own.
    const dtNavMesh* cm = mesh;
    const dtMeshTile* t = cm->getTile(0);
    if (!t || !t->header) {
        error = "the navigation data holds no tile";
        return false;
    }
    // A polygon reference is the tile's base combined with the polygon's index, so the indices
    // below turn into references with a single or.
    dtPolyRef base = mesh->getPolyRefBase(t);
    for (int i = 0; i < t->header->polyCount; ++i) {
        const dtPoly& p = t->polys[i];
        // Ladder links are stored as polygons too, but they belong to no cut.
        if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (auto& c : cuts)
            if (p.getArea() == c.area) c.polys.push_back(base | static_cast<dtPolyRef>(i));
    }
    return true;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

NavMeshResult NavMesh::Build(const NavMeshBuildInput& in, const NavBuildSettings& s) {
    NavMeshResult result;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return std::move(result);
    };
    const int nv = static_cast<int>(in.vertices.size());
    const int nt = static_cast<int>(in.indices.size() / 3);
    if (nt == 0 || in.indices.size() % 3 != 0) return fail("the walkable geometry holds no triangle");
    if (static_cast<int>(in.walkable.size()) != nt) return fail("one walkable flag per triangle is needed");
    // Recast trusts the indices it gets, so a bad one must be caught before it reads outside the
    // vertex array.
    for (int i : in.indices)
        if (i < 0 || i >= nv) return fail("a triangle names vertex " + std::to_string(i) + " of " + std::to_string(nv));
    if (static_cast<int>(in.cuts.size()) > kMaxCuts) return fail("more than " + std::to_string(kMaxCuts) + " cuts");
    // SetCut stops at the first match, so a second cut with the same name could not be switched.
    for (size_t i = 0; i < in.cuts.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (in.cuts[i].name == in.cuts[j].name) return fail("two cuts are named \"" + in.cuts[i].name + "\"");
    for (const auto& link : in.links) {
        // The midpoint alone is tested, against each ladder volume. NavGraph::Gather tests the
        // same point and drops offending links, whereas here one stray link fails the whole bake.
        Vec3 mid = Vec3::Lerp(link.start, link.end, 0.5f);
        bool inside = std::any_of(in.ladders.begin(), in.ladders.end(), [&](const NavLadderVolume& l) { return l.box.Contains(mid); });
        if (!inside) return fail("link \"" + link.name + "\" lies outside every ladder volume");
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Converts metres to whole cells, rounding against the agent: height and radius up, climb
    // down. With 0.25 m cells a 0.3 m radius is 1.2 and becomes 2 cells; with 0.15 m cell height a
    // 0.4 m climb is 2.67 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as a side length in cells, but Recast wants an area: a side of 8
    // becomes 64 cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = 6;
    // A sampling distance under 0.9 cells turns interior height sampling off instead of sampling
    // more finely than the grid.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    const float* verts = &in.vertices[0].x;
    // The vertex list is handed over as a flat float array, which holds only while Vec3 is exactly
    // three packed floats.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // Frees the intermediate Recast objects on each way out, including the many early failures
    // below.
    struct Owned {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;
    if (!rcCreateHeightfield(&ctx, *o.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field could not be made");
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, in.indices.data(), nt, areas.data());
    // Comes after the slope test, which could otherwise mark these triangles walkable. They are
    // still rasterised, so they block and limit headroom without being ground.
    for (int i = 0; i < nt; ++i)
        if (!in.walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nv, in.indices.data(), areas.data(), nt, *o.solid, cfg.walkableClimb))
        return fail("the geometry could not be rasterised");
    // The order counts: low steps are made walkable first, then ledges and spans without headroom
    // are taken out, so these two have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.solid, *o.chf))
        return fail("the compact height field could not be made");
    // Shrinks the ground by the agent's radius, so a path hugging a polygon edge still leaves room
    // for the body beside a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return fail("the walkable area could not be eroded");
    auto impl = std::make_unique<Impl>();
    // Marked after the erosion and before the regions: regions do not mix areas, so polygon
    // borders follow the cut's edge and a cut can be switched without taking ground around it.
    // Where two cuts overlap, the later one gets the shared ground.
    for (size_t i = 0; i < in.cuts.size(); ++i) {
        auto foot = BoxFootprint(in.cuts[i].box);
        const NavBox& b = in.cuts[i].box;
        // Starts at 1 because 0 is Recast's null area, which would remove the ground for good.
        unsigned char area = static_cast<unsigned char>(1 + i);
        rcMarkConvexPolyArea(&ctx, &foot[0].x, 4, b.center.y - b.halfExtents.y, b.center.y + b.halfExtents.y, area, *o.chf);
        // The polygon list stays empty here; Init fills it by looking for this area id, which also
        // works for a loaded mesh.
        impl->cuts.push_back({in.cuts[i].name, area, false, {}});
    }
    // The region step below grows its regions from these distances, so this has to run first.
    if (!rcBuildDistanceField(&ctx, *o.chf)) return fail("the distance field could not be made");
    if (!rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions could not be made");
    if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset))
        return fail("the contours could not be made");
    if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return fail("the polygons could not be made");
    // Reached when nothing survives the filters, for instance if each surface is too steep or
    // narrower than the agent.
    if (o.pmesh->npolys == 0) return fail("the walkable geometry yields no navigation mesh");
    if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
        return fail("the detail mesh could not be made");
    // Cut polygons get the walk flag like the rest, so a fresh mesh starts with its cuts off.
    for (int i = 0; i < o.pmesh->npolys; ++i) o.pmesh->flags[i] = o.pmesh->areas[i] != RC_NULL_AREA ? kNavWalk : 0;

    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned char> linkDirs, linkAreas;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned int> linkIds;
    for (size_t i = 0; i < in.links.size(); ++i) {
        const auto& l = in.links[i];
        // Each link adds six floats, start then end, and one entry to every list below; Detour
        // reads them in parallel.
        for (Vec3 p : {l.start, l.end}) linkVerts.insert(linkVerts.end(), {p.x, p.y, p.z});
        linkRadii.push_back(l.radius);
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkAreas.push_back(kLinkArea);
        linkFlags.push_back(kNavLink);
        linkIds.push_back(static_cast<unsigned int>(i));
        impl->linkNames.push_back(l.name);
    }

    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    p.offMeshConVerts = linkVerts.data();
    p.offMeshConRad = linkRadii.data();
    p.offMeshConDir = linkDirs.data();
    p.offMeshConAreas = linkAreas.data();
    p.offMeshConFlags = linkFlags.data();
    p.offMeshConUserID = linkIds.data();
    p.offMeshConCount = static_cast<int>(in.links.size());
    // These three are in metres, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, o.pmesh->bmin);
    rcVcopy(p.bmax, o.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&p, &tile, &tileSize)) return fail("the navigation data could not be made (too many vertices?)");
    std::string error;
    // Init makes its own copies, so the tile is freed here whether it succeeded or not.
    bool ok = impl->Init(tile, tileSize, error);
    dtFree(tile);
    if (!ok) return fail(error);
    impl->sourceHash = in.Hash(s);
    result.mesh.reset(new NavMesh(std::move(impl)));
    return result;
}

// Writes marker, format, hash, cuts, link names and the tile, in the order Load reads them. Which
// cuts are on is not stored.
std::string NavMesh::Serialize() const {
    std::string out(kMagic, 4);
    Put32(out, kFormat);
    Put64(out, impl_->sourceHash);
    Put32(out, static_cast<uint32_t>(impl_->cuts.size()));
    for (const auto& c : impl_->cuts) {
        PutText(out, c.name);
        out.push_back(static_cast<char>(c.area));
    }
    Put32(out, static_cast<uint32_t>(impl_->linkNames.size()));
    for (const auto& n : impl_->linkNames) PutText(out, n);
    Put32(out, static_cast<uint32_t>(impl_->data.size()));
    out += impl_->data;
    return out;
}

NavMeshResult NavMesh::Load(std::string_view bytes) {
    NavMeshResult result;
    Reader r{bytes};
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        result.error = "not a navigation mesh";
        return result;
    }
    r.at = 4;
    auto impl = std::make_unique<Impl>();
    uint32_t format = r.Get<uint32_t>();
    if (format != kFormat) {
        result.error = "navigation mesh format " + std::to_string(format) + " is not " + std::to_string(kFormat);
        return result;
    }
    impl->sourceHash = r.Get<uint64_t>();
    uint32_t cuts = r.Get<uint32_t>();
    // The bound stops a damaged count from driving a long loop; the check further down then
    // rejects such a count.
    for (uint32_t i = 0; r.ok && i < cuts && i <= kMaxCuts; ++i) {
        Impl::Cut c;
        c.name = r.Text();
        c.area = r.Get<unsigned char>();
        impl->cuts.push_back(std::move(c));
    }
    uint32_t links = r.Get<uint32_t>();
    for (uint32_t i = 0; r.ok && i < links; ++i) impl->linkNames.push_back(r.Text());
    uint32_t size = r.Get<uint32_t>();
    // The tile must end exactly where the bytes do, so both a shortened file and one with extra
    // bytes are refused.
    if (!r.ok || cuts > kMaxCuts || r.at + size != bytes.size() || size == 0) {
        result.error = "the navigation mesh is truncated or damaged";
        return result;
    }
    // Detour reads the tile in place with its own alignment needs: hand it an aligned copy.
    std::vector<unsigned char> tile(size);
    std::memcpy(tile.data(), bytes.data() + r.at, size);
    std::string error;
    if (!impl->Init(tile.data(), static_cast<int>(size), error)) {
        result.error = error;
        return result;
    }
    result.mesh.reset(new NavMesh(std::move(impl)));
    return result;
}

uint64_t NavMesh::sourceHash() const { return impl_->sourceHash; }

NavPath NavMesh::FindPath(Vec3 from, Vec3 to, Vec3 extents) const {
    NavPath path;
    const Impl& m = *impl_;
    dtPolyRef startRef = 0, endRef = 0;
    float startPt[3], endPt[3];
    m.query->findNearestPoly(&from.x, &extents.x, &m.filter, &startRef, startPt);
    m.query->findNearestPoly(&to.x, &extents.x, &m.filter, &endRef, endPt);
    // An end with no usable polygon inside the extents gives a path without corners.
    if (!startRef || !endRef) return path;
    // Kept per thread to spare an allocation on each search. Entries from npolys onward are
    // leftovers of earlier searches.
    thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = m.query->findPath(startRef, endRef, startPt, endPt, &m.filter, polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;
    // If the goal's polygon was not reached, the route ends at the last one found.
    bool partial = polys[static_cast<size_t>(npolys - 1)] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    float goal[3] = {endPt[0], endPt[1], endPt[2]};
    // Pulls the goal onto that last polygon, so the final corner is a place the route really leads
    // to.
    if (partial) m.query->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], endPt, goal, nullptr);
    thread_local std::vector<float> corners(kMaxCorners * 3);
    thread_local std::vector<unsigned char> flags(kMaxCorners);
    int n = 0;
    st = m.query->findStraightPath(startPt, goal, polys.data(), npolys, corners.data(), flags.data(), nullptr, &n, kMaxCorners);
    if (dtStatusFailed(st) || n == 0) return path;
    path.corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float* c = &corners[static_cast<size_t>(i) * 3];
        // The flag marks the corner where a link begins; the next corner is its far end. NavAgent
        // relies on this to cross in a straight line.
        path.corners.push_back({{c[0], c[1], c[2]}, (flags[static_cast<size_t>(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0});
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

std::optional<Vec3> NavMesh::NearestWalkablePoint(Vec3 p, float maxDistance) const {
    const Impl& m = *impl_;
    Vec3 ext{maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(m.query->findNearestPoly(&p.x, &ext.x, &m.filter, &ref, out)) || !ref) return std::nullopt;
    // The search area is a box, so its corners reach too far: with a limit of 1, a hit 0.8 away in
    // both x and z is 1.13 away and is rejected.
    if (Dist(out, &p.x) > maxDistance) return std::nullopt;
    return Vec3{out[0], out[1], out[2]};
}

// Switches the named cut and returns false if there is none. Paths already handed out are plain
// points and do not change; callers need a new search to see the effect.
bool NavMesh::SetCut(std::string_view name, bool on) {
    for (auto& c : impl_->cuts) {
        if (c.name != name) continue;
        c.on = on;
        for (dtPolyRef ref : c.polys) impl_->mesh->setPolyFlags(ref, on ? (kNavWalk | kNavDisabled) : kNavWalk);
        return true;
    }
    return false;
}

bool NavMesh::HasCut(std::string_view name) const {
    return std::any_of(impl_->cuts.begin(), impl_->cuts.end(), [&](const Impl::Cut& c) { return c.name == name; });
}

bool NavMesh::IsCutOn(std::string_view name) const {
    for (const auto& c : impl_->cuts)
        if (c.name == name) return c.on;
    // An unknown name also reads as off; HasCut tells the two cases apart.
    return false;
}

std::vector<std::string> NavMesh::cutNames() const {
    std::vector<std::string> out;
    for (const auto& c : impl_->cuts) out.push_back(c.name);
    return out;
}

int NavMesh::linkCount() const { return static_cast<int>(impl_->linkNames.size()); }

int NavMesh::polygonCount() const {
    const dtNavMesh* cm = impl_->mesh;
    const dtMeshTile* t = cm->getTile(0);
    // Detour counts links among the polygons, so they are subtracted to leave the ground alone.
    return t && t->header ? t->header->polyCount - t->header->offMeshConCount : 0;
}

// Slides a point towards the target without leaving the usable surface and returns where it ends,
// at surface height. polyHint carries the polygon from call to call, with 0 for unknown. The hint
// is checked for being a valid reference, not for lying under the point, so a caller that moves
// the point otherwise must reset it to 0.
Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 target, uint64_t& polyHint) const {
    const Impl& m = *impl_;
    dtPolyRef ref = static_cast<dtPolyRef>(polyHint);
    float start[3] = {from.x, from.y, from.z};
    if (!ref || !m.mesh->isValidPolyRef(ref)) {
        // The surface the point stands on first; else the floor below, which a body in
        // the air falls to.
        Vec3 near{1.f, 1.f, 1.f};
        m.query->findNearestPoly(&from.x, &near.x, &m.filter, &ref, start);
        if (!ref) {
            Vec3 ext{1.f, 4.f, 1.f};
            // Centred 3 m down and reaching 4 m each way, the box spans from 7 m below the point
            // to 1 m above it: for a height of 5, from -2 to 6.
            Vec3 center = from - Vec3{0, 3.f, 0};
            m.query->findNearestPoly(&center.x, &ext.x, &m.filter, &ref, start);
        }
        if (!ref) {
            polyHint = 0;
            return target;  // off the mesh: nothing to keep it on
        }
    }
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(ref, start, &target.x, &m.filter, result, visited, &nvisited, 16)) ||
        nvisited == 0) {
        // On failure the point stays put and the hint is dropped, so the next call looks the
        // polygon up again.
        polyHint = 0;
        return from;
    }
    dtPolyRef last = visited[nvisited - 1];
    float h = result[1];
    // The slide follows the coarse polygons; this takes the height from the detailed surface. If
    // that lookup fails, the slide's own height stands.
    if (dtStatusSucceed(m.query->getPolyHeight(last, result, &h))) result[1] = h;
    polyHint = last;
    return {result[0], result[1], result[2]};
}

}  // namespace engine
