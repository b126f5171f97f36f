// Navigation on a neighbourhood-sized graph (a 160 × 160 m block grid of houses with
// streets, door cuts and ladders):
// - BM_PathQuery: path queries through NavMesh::FindPath beside the same queries made
//   straight on Detour with the same mesh and filter, in one run; the "ratio" counter
//   is facade time / raw time (the bar: at most 1.2).
// - BM_LoadFromCache: LoadOrBakeNavMesh with a warm cache (input hash, file read and
//   load); the bar: at most 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshDetail.h"

namespace {

engine::NavMeshBuildInput Neighbourhood() {
    engine::NavMeshBuildInput in;
    in.AddFloor(-80, -80, 80, 80, 0);
    int n = 0;
    for (int bx = 0; bx < 8; ++bx)
        for (int bz = 0; bz < 8; ++bz) {
            float cx = -70 + bx * 20.f, cz = -70 + bz * 20.f;
            // A house of four walls with a door gap on its south side, and a porch.
            in.AddBox({cx, 1.5f, cz + 5}, {5, 1.5f, 0.2f}, false);
            in.AddBox({cx - 5, 1.5f, cz}, {0.2f, 1.5f, 5}, false);
            in.AddBox({cx + 5, 1.5f, cz}, {0.2f, 1.5f, 5}, false);
            in.AddBox({cx - 3, 1.5f, cz - 5}, {2, 1.5f, 0.2f}, false);
            in.AddBox({cx + 3, 1.5f, cz - 5}, {2, 1.5f, 0.2f}, false);
            in.AddBox({cx + 2, 0.4f, cz + 2}, {1, 0.4f, 1}, false);  // furniture
            if (n < 40) in.cuts.push_back({"door_" + std::to_string(n), {{cx, 1, cz - 5}, {1.2f, 1.5f, 0.6f}}});
            if (n % 8 == 0) {
                // A shed roof reached by a ladder.
                in.AddBox({cx + 7.5f, 1.5f, cz + 7.5f}, {1.5f, 1.5f, 1.5f}, true);
                in.ladders.push_back({"ladder_" + std::to_string(n), {{cx + 5.7f, 1.5f, cz + 7.5f}, {0.6f, 2, 0.6f}}});
                in.links.push_back({"link_" + std::to_string(n), {cx + 5.4f, 0, cz + 7.5f}, {cx + 6.5f, 3, cz + 7.5f}, 0.5f, true});
            }
            ++n;
        }
    return in;
}

const engine::NavMesh& Mesh() {
    static std::unique_ptr<engine::NavMesh> mesh = [] {
        auto r = engine::NavMesh::Build(Neighbourhood());
        if (!r) std::abort();
        return std::move(r.mesh);
    }();
    return *mesh;
}

std::vector<std::pair<engine::Vec3, engine::Vec3>> Queries() {
    engine::Random rng(7);
    std::vector<std::pair<engine::Vec3, engine::Vec3>> q;
    for (int i = 0; i < 64; ++i) {
        auto pt = [&] { return engine::Vec3{rng.Range(-78.f, 78.f), 0, rng.Range(-78.f, 78.f)}; };
        q.push_back({pt(), pt()});
    }
    return q;
}

// The same work as FindPath, straight on Detour into caller-owned buffers.
int RawPath(const engine::NavMesh::Impl& m, engine::Vec3 from, engine::Vec3 to, std::vector<dtPolyRef>& polys,
            std::vector<float>& corners, std::vector<unsigned char>& flags) {
    const float ext[3] = {2, 4, 2};
    dtPolyRef s = 0, e = 0;
    float sp[3], ep[3];
    m.query->findNearestPoly(&from.x, ext, &m.filter, &s, sp);
    m.query->findNearestPoly(&to.x, ext, &m.filter, &e, ep);
    if (!s || !e) return 0;
    int np = 0;
    m.query->findPath(s, e, sp, ep, &m.filter, polys.data(), &np, static_cast<int>(polys.size()));
    if (np == 0) return 0;
    float goal[3] = {ep[0], ep[1], ep[2]};
    if (polys[static_cast<size_t>(np - 1)] != e) m.query->closestPointOnPoly(polys[static_cast<size_t>(np - 1)], ep, goal, nullptr);
    int n = 0;
    m.query->findStraightPath(sp, goal, polys.data(), np, corners.data(), flags.data(), nullptr, &n,
                              static_cast<int>(flags.size()));
    return n;
}

void BM_PathQuery(benchmark::State& state) {
    const auto& mesh = Mesh();
    const auto queries = Queries();
    std::vector<dtPolyRef> polys(2048);
    std::vector<float> corners(512 * 3);
    std::vector<unsigned char> flags(512);
    using Clock = std::chrono::steady_clock;
    double facade = 0, raw = 0;
    size_t sink = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const auto& [a, b] : queries) sink += mesh.FindPath(a, b).corners.size();
        auto t1 = Clock::now();
        for (const auto& [a, b] : queries) sink += static_cast<size_t>(RawPath(mesh.impl(), a, b, polys, corners, flags));
        auto t2 = Clock::now();
        facade += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sink);
    const double perQuery = 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(queries.size()));
    state.counters["facade_us"] = facade * perQuery;
    state.counters["raw_us"] = raw * perQuery;
    state.counters["ratio"] = raw > 0 ? facade / raw : 0;
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadFromCache(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("nivalor-navbench-" + std::to_string(::getpid()));
    const auto input = Neighbourhood();
    if (!engine::LoadOrBakeNavMesh(folder, "neighbourhood", input)) std::abort();  // warm the cache
    for (auto _ : state) {
        auto r = engine::LoadOrBakeNavMesh(folder, "neighbourhood", input);
        if (!r.fromCache) state.SkipWithError("the cache was not used");
        benchmark::DoNotOptimize(r.mesh.get());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
