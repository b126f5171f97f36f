// The player's whole frame in a small level: the movement step with the capsule's move,
// the interaction ray and the look control's step, as one frame of the game runs them.
// Target: at most 20 µs per frame ("us_per_frame"), with the capsule moving over a
// floor among walls and items.
#include <benchmark/benchmark.h>

#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/AnimationCurve.h"

namespace {

// A box collider of `size`; the shape is read when the collider is enabled, so it is
// read again once the size is set.
void AddBox(engine::GameObject& object, engine::Vec3 size) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.ShapeChanged();
}

struct Level {
    engine::World world;
    game::PlayerController* player = nullptr;
    game::PlayerInteraction* ray = nullptr;
    game::SimpleSmoothMouseLook* look = nullptr;

    Level() {
        auto& body = world.CreateGameObject("Player");
        body.transform().setPosition({0.f, 1.f, 0.f});
        auto& eyes = world.CreateGameObject("Eyes");
        eyes.transform().SetParent(&body.transform(), false);
        eyes.transform().localPosition = {0.f, 1.1f, 0.f};
        auto& capsule = body.AddComponent<engine::CharacterController>();
        capsule.height = 1.2f;
        capsule.radius = 0.3f;
        player = &body.AddComponent<game::PlayerController>();
        player->eyes = &eyes;
        player->velocityByJoystickVertical = engine::AnimationCurve::Linear(-1.f, -1.f, 1.f, 1.f);
        player->velocityByJoystickHorizontal = engine::AnimationCurve::Linear(-1.f, -1.f, 1.f, 1.f);
        auto& rig = world.CreateGameObject("LookRig");
        look = &rig.AddComponent<game::SimpleSmoothMouseLook>();
        look->player = &body.transform();
        player->mainCam = &rig;
        ray = &body.AddComponent<game::PlayerInteraction>();
        for (int i = 0; i < 20; ++i) {
            auto& item = world.CreateGameObject("Item");
            item.transform().setPosition({static_cast<float>(i % 5) - 2.f, 0.2f, 1.f + static_cast<float>(i / 5)});
            AddBox(item, {0.3f, 0.1f, 0.3f});
            item.AddComponent<game::PuzleItemBehaviour>();
        }
        auto& ground = world.CreateGameObject("Ground");
        ground.transform().setPosition({0.f, -0.5f, 0.f});
        AddBox(ground, {200.f, 1.f, 200.f});
        for (int i = 0; i < 40; ++i) {
            auto& wall = world.CreateGameObject("Wall");
            wall.transform().setPosition({static_cast<float>(i % 8) * 6.f - 24.f, 1.f, static_cast<float>(i / 8) * 6.f + 8.f});
            AddBox(wall, {2.f, 2.f, 0.2f});
        }
        world.Step();
        player->canMove = true;
    }
};

void BM_PlayerFrame(benchmark::State& state) {
    Level level;
    constexpr float dt = 1.f / 60.f;
    float phase = 0.f;
    bool back = false;
    int n = 0;
    for (auto _ : state) {
        phase += 0.01f;
        if (++n % 120 == 0) back = !back;  // to and fro, so the capsule stays on the floor
        level.player->MovementStep({back ? -0.3f : 0.3f, back ? -1.f : 1.f}, dt);
        level.player->ChaseCheck();
        level.ray->CheckInteraction();
        level.look->DoOrbit(phase > 1.f ? -1.f : 1.f, 0.2f);
        level.look->LookStep(dt);
        if (phase > 2.f) phase = 0.f;
        benchmark::ClobberMemory();
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerFrame);

void BM_PlayerRayOnly(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.ray->CheckInteraction();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayerRayOnly);

void BM_PlayerMoveOnly(benchmark::State& state) {
    Level level;
    bool back = false;
    int n = 0;
    for (auto _ : state) {
        if (++n % 120 == 0) back = !back;
        level.player->MovementStep({0.f, back ? -1.f : 1.f}, 1.f / 60.f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayerMoveOnly);

}  // namespace

BENCHMARK_MAIN();
