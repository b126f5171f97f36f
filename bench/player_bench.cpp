// The player's whole frame in a small level: the movement step with the capsule's move,
// the interaction ray and the look control's step, as one frame of the game runs them.
// Target: at most 20 µs per frame ("us_per_frame").
#include <benchmark/benchmark.h>

#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"

namespace {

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
            item.AddComponent<game::PuzleItemBehaviour>();
        }
        world.Step();
        player->canMove = true;
    }
};

void BM_PlayerFrame(benchmark::State& state) {
    Level level;
    constexpr float dt = 1.f / 60.f;
    float phase = 0.f;
    for (auto _ : state) {
        phase += 0.01f;
        level.player->MovementStep({0.3f, 1.f}, dt);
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

}  // namespace

BENCHMARK_MAIN();
