// A hundred doors opening and closing at once, beside a hundred bare tweens doing the same
// movements on the same kind of objects (a leaf with a box collider), in one run. Each
// iteration is one frame; every 40 frames (longer than a movement) every door is tapped,
// so the doors spend half their frames moving, as a busy level's would. The report prints
// the doors' cost per door per frame over the tweens' own. Goal: at most 2 µs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScalingReport.h"
#include "World/Door.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kDoors = 100;
constexpr int kFramesPerToggle = 40;
constexpr float kMoveSeconds = 0.5f;
const engine::Vec3 kOpened{0.f, 90.f, 0.f};
const engine::Vec3 kClosed{0.f, 0.f, 0.f};

engine::GameObject& Leaf(engine::World& world, int i) {
    auto& go = world.CreateGameObject("Door" + std::to_string(i));
    go.transform().setPosition({static_cast<float>(i % 10) * 3.f, 0.f, static_cast<float>(i / 10) * 3.f});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.center = {0.5f, 1.f, 0.f};
    box.size = {1.f, 2.f, 0.1f};
    return go;
}

void BM_Doors(benchmark::State& state) {
    engine::World world;
    std::vector<game::Door*> doors;
    for (int i = 0; i < kDoors; ++i) {
        auto& go = Leaf(world, i);
        go.SetActive(false);
        auto& door = go.AddComponent<game::Door>();
        door.rotationOpened = kOpened;
        door.rotationClosed = kClosed;
        door.openTime = door.closeTime = kMoveSeconds;
        door.openSoundClip = "open_single_door";
        go.SetActive(true);
        doors.push_back(&door);
    }
    world.Step();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerToggle == 0)
            for (auto* door : doors) door->Interact();
        world.Step();
    }
}
BENCHMARK(BM_Doors);

void BM_BareTweens(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Transform*> leaves;
    for (int i = 0; i < kDoors; ++i) leaves.push_back(&Leaf(world, i).transform());
    world.Step();
    int frame = 0;
    bool open = false;
    int completed = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerToggle == 0) {
            open = !open;
            for (auto* leaf : leaves)
                engine::Tween::RotateLocal(*leaf, open ? kOpened : kClosed, kMoveSeconds)
                    .SetEase(engine::kLibraryDefaultEase)
                    .OnComplete([&completed] { ++completed; });
        }
        world.Step();
    }
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_BareTweens);

// Prints the doors' frame time over the bare tweens', per door.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) Keep(run);
    }
    void Keep(const Run& run) {
        const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.benchmark_name() == "BM_Doors") doors_ = ns;
        if (run.benchmark_name() == "BM_BareTweens") tweens_ = ns;
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (doors_ < 0 || tweens_ < 0) return;
        const double perDoor = (doors_ - tweens_) / 1000.0 / kDoors;
        std::printf("doors over bare tweens: %.3f us per door per frame (goal <= 2 us)\n", perDoor);
    }

private:
    double doors_ = -1, tweens_ = -1;
};

}  // namespace

int main(int argc, char** argv) { return benchscale::Main<Reporter>(argc, argv); }
