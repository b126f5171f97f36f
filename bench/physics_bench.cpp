// One fixed physics step of a level with 200 colliders (180 static, 20 on dynamic
// bodies) plus 1,000 raycasts, through the engine's physics layer and through raw
// Bullet building the same scene. BM_PhysicsStepBesideRawBullet runs both in turn in
// each iteration and reports "ratio" (engine time / raw time; the bar: <= 1.2).
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds one scene twice, through the engine and directly in Bullet, and times a step plus a batch
// of raycasts on each. Level holds only the numbers; EngineLevel and RawLevel each build their
// world from it, and their Run steps once, casts the rays and returns the hit count. The worlds
// live across iterations, so the crates fall and settle as a run goes on, and later iterations
// measure a calmer scene than the first.
constexpr int kStatic = 180;
constexpr int kBodies = 20;
constexpr int kRays = 1000;
constexpr float kDt = 1.f / 60.f;

// `at` is the centre and `size` the full edge lengths; RawLevel halves the size because btBoxShape
// takes half extents.
struct Box {
    engine::Vec3 at, size;
};

// The level: a floor, walls around a 40 x 40 m yard, and boxes on a grid; crates
// dropped in the middle; rays across the yard at knee and eye height.
struct Level {
    std::vector<Box> statics, crates;
    std::vector<engine::Vec3> rayFrom, rayDir;
    Level() {
        statics.push_back({{0, -0.5f, 0}, {40, 1, 40}});
        statics.push_back({{0, 1.5f, 20}, {40, 3, 0.2f}});
        statics.push_back({{0, 1.5f, -20}, {40, 3, 0.2f}});
        statics.push_back({{20, 1.5f, 0}, {0.2f, 3, 40}});
        statics.push_back({{-20, 1.5f, 0}, {0.2f, 3, 40}});
        // The floor and four walls count towards kStatic, so this adds 175 boxes in rows of 15.
        // The last, i = 174, lands in column 9 of row 11, at x = 4.5, z = 9.5.
        for (int i = 0; static_cast<int>(statics.size()) < kStatic; ++i) {
            const float x = -18.f + static_cast<float>(i % 15) * 2.5f, z = -18.f + static_cast<float>(i / 15) * 2.5f;
            // Centre and height grow together so that each box stands on the floor: for i % 3 = 2
            // the centre is 0.7 and the height 1.4, which puts the bottom at 0.
            statics.push_back({{x, 0.5f + 0.1f * static_cast<float>(i % 3), z}, {0.8f, 1.f + 0.2f * static_cast<float>(i % 3), 0.8f}});
        }
        // Four layers of five crates, 0.7 m apart in height, so the 0.5 m cubes start with gaps
        // between them. Crate 7 starts at (0, 2.7, 0.3).
        for (int i = 0; i < kBodies; ++i)
            crates.push_back({{-2.f + static_cast<float>(i % 5), 2.f + 0.7f * static_cast<float>(i / 5), 0.3f * static_cast<float>(i % 3)},
                              {0.5f, 0.5f, 0.5f}});
        for (int i = 0; i < kRays; ++i) {
            // Each ray turns 0.0861 rad (about 5 degrees) from the one before. The directions are
            // slightly longer than 1 because of the downward -0.05.
            const float a = static_cast<float>(i) * 0.0123f;
            rayFrom.push_back({-15.f + static_cast<float>(i % 31), 0.6f + static_cast<float>(i % 2), -15.f + static_cast<float>(i % 29)});
            rayDir.push_back({std::cos(a * 7.f), -0.05f, std::sin(a * 7.f)});
        }
    }
};

struct EngineLevel {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    explicit EngineLevel(const Level& level) {
        auto& w = *world;
        for (const Box& b : level.statics) {
            w.BeginBuild();
            auto& go = w.CreateGameObject("Static");
            go.transform().localPosition = b.at;
            go.AddComponent<engine::BoxCollider>().size = b.size;
            w.EndBuild();
        }
        for (const Box& b : level.crates) {
            w.BeginBuild();
            auto& go = w.CreateGameObject("Crate");
            go.transform().localPosition = b.at;
            go.AddComponent<engine::Rigidbody>();
            go.AddComponent<engine::BoxCollider>().size = b.size;
            w.EndBuild();
        }
        w.Step();  // the first frame has no time
    }
    int Run(const Level& level) {
        // This times a whole world frame, not the physics alone, and the rays are cast after it,
        // against the stepped scene.
        world->Step();
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            engine::RayQuery q{level.rayFrom[static_cast<size_t>(i)], level.rayDir[static_cast<size_t>(i)], 50.f};
            if (engine::Physics::Raycast(q)) ++hits;
        }
        return hits;
    }
};

struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above, so it must be declared after them: it is
    // then built last and destroyed before them.
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    explicit RawLevel(const Level& level) {
        dyn.setGravity(btVector3(0, -9.81f, 0));
        for (const Box& b : level.statics) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.at.x, b.at.y, b.at.z)));
            dyn.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        for (const Box& b : level.crates) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            btVector3 inertia;
            // Bullet does not derive inertia from the mass by itself; left at zero, the crates
            // could not rotate. A 1 kg, 0.5 m cube gets about 0.0417 on each axis.
            shapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shapes.back().get(), inertia);
            ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(b.at.x, b.at.y, b.at.z));
            bodies.push_back(std::make_unique<btRigidBody>(ci));
            dyn.addRigidBody(bodies.back().get());
        }
    }
    // The vectors are declared after `dyn` and so are destroyed before it. Without these removals
    // the world's own destructor would walk pointers to freed objects.
    ~RawLevel() {
        for (auto& b : bodies) dyn.removeRigidBody(b.get());
        for (auto& o : objects) dyn.removeCollisionObject(o.get());
    }
    int Run(const Level& level) {
        // Zero substeps makes Bullet take exactly one step of kDt, with no time accumulated
        // between calls.
        dyn.stepSimulation(kDt, 0, kDt);
        // Write poses back as a game engine must.
        for (auto& b : bodies) benchmark::DoNotOptimize(b->getWorldTransform());
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            const auto& f = level.rayFrom[static_cast<size_t>(i)];
            const auto& d = level.rayDir[static_cast<size_t>(i)];
            const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // rayTest takes an end point, so the direction is normalised and scaled to 50 m, the
            // same reach the engine's query is given.
            const btVector3 from(f.x, f.y, f.z), to = from + btVector3(d.x, d.y, d.z) * (50.f / len);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            dyn.rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
        return hits;
    }
};

void BM_EnginePhysicsStep(benchmark::State& state) {
    Level level;
    EngineLevel ours(level);
    for (auto _ : state) benchmark::DoNotOptimize(ours.Run(level));
}
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    Level level;
    RawLevel raw(level);
    for (auto _ : state) benchmark::DoNotOptimize(raw.Run(level));
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// Both sides run in every iteration, so a change in machine load falls on both rather than skewing
// the ratio.
void BM_PhysicsStepBesideRawBullet(benchmark::State& state) {
    Level level;
    EngineLevel ours(level);
    RawLevel raw(level);
    using clock = std::chrono::steady_clock;
    clock::duration oursTime{}, rawTime{};
    int oursHits = 0, rawHits = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        oursHits = ours.Run(level);
        auto t1 = clock::now();
        rawHits = raw.Run(level);
        auto t2 = clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    // The ratio is of summed times, so 12 ms against 10 ms gives 1.2. The hit counts are from the
    // last iteration only.
    state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(rawTime.count());
    state.counters["hits_engine"] = oursHits;
    state.counters["hits_raw"] = rawHits;
}
BENCHMARK(BM_PhysicsStepBesideRawBullet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
