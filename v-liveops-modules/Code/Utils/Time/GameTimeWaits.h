#pragma once
// Runs the time adapters' waits: a World service that tests every pending game-time
// wait once per frame (from the frame after it was made on) and completes the waits
// of Yield at the end of the frame. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "v-liveops-modules/Code/Utils/Time/WaitForTaskSeconds.h"
#include "engine/async/Task.h"

namespace engine {
class World;
}

namespace liveops {

class GameTimeWaits {
public:
    explicit GameTimeWaits(engine::World& world);
    ~GameTimeWaits();
    GameTimeWaits(const GameTimeWaits&) = delete;
    GameTimeWaits& operator=(const GameTimeWaits&) = delete;

    // The current world's waits.
    static GameTimeWaits& Current();

    // A task that ends true when `wait` stops waiting because its time has passed, and
    // false when it stops because its token was cancelled.
    engine::Task<bool> Wait(WaitForTaskSeconds wait);
    // A task that ends at the end of the current frame.
    engine::Task<void> EndOfFrame();

    size_t pendingCount() const;

private:
    struct Pending;
    struct Yielding;
    void Poll();
    void FinishFrame();

    engine::World& world_;
    std::vector<std::unique_ptr<Pending>> waits_;
    std::vector<std::unique_ptr<Yielding>> yields_;
    int pollHook_ = 0;
    int endHook_ = 0;
};

}  // namespace liveops
