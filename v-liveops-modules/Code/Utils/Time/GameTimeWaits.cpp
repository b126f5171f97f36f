#include "v-liveops-modules/Code/Utils/Time/GameTimeWaits.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/World.h"

namespace liveops {

struct GameTimeWaits::Pending {
    WaitForTaskSeconds wait;
    int64_t madeInFrame;
    engine::TaskCompletionSource<bool> tcs;
};

struct GameTimeWaits::Yielding {
    engine::TaskCompletionSource<void> tcs;
};

GameTimeWaits::GameTimeWaits(engine::World& world) : world_(world) {
    // Tested right after the frame's routines and delayed calls, on the clock read at
    // the start of the frame.
    pollHook_ = world_.AddPhaseHook(engine::Phase::Animation, [this] { Poll(); });
    endHook_ = world_.AddPhaseHook(engine::Phase::EndOfFrame, [this] { FinishFrame(); });
}

GameTimeWaits::~GameTimeWaits() {
    world_.RemovePhaseHook(pollHook_);
    world_.RemovePhaseHook(endHook_);
}

GameTimeWaits& GameTimeWaits::Current() { return engine::World::Current().Service<GameTimeWaits>(); }

engine::Task<bool> GameTimeWaits::Wait(WaitForTaskSeconds wait) {
    auto p = std::make_unique<Pending>(Pending{std::move(wait), world_.time().frameCount, {}});
    engine::Task<bool> task = p->tcs.Task();
    waits_.push_back(std::move(p));
    return task;
}

engine::Task<void> GameTimeWaits::EndOfFrame() {
    auto y = std::make_unique<Yielding>();
    engine::Task<void> task = y->tcs.Task();
    yields_.push_back(std::move(y));
    return task;
}

size_t GameTimeWaits::pendingCount() const { return waits_.size() + yields_.size(); }

void GameTimeWaits::Poll() {
    const int64_t frame = world_.time().frameCount;
    // Finished waits are taken out before any awaiter resumes, so a continuation that
    // starts a new wait never sees the list change under it; new waits start being
    // tested next frame.
    std::vector<std::unique_ptr<Pending>> done;
    for (auto it = waits_.begin(); it != waits_.end();) {
        if ((*it)->madeInFrame < frame && !(*it)->wait.keepWaiting()) {
            done.push_back(std::move(*it));
            it = waits_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : done) p->tcs.TrySetResult(!p->wait.ct.IsCancellationRequested());
}

void GameTimeWaits::FinishFrame() {
    std::vector<std::unique_ptr<Yielding>> done;
    done.swap(yields_);  // a Yield made while these resume ends with the next frame
    for (auto& y : done) y->tcs.TrySetResult();
}

}  // namespace liveops
