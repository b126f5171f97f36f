/*
 * Turns a real-time timer and an optional cancellation into one task of bool. Whichever comes
 * first completes the shared operation and retires the other: the timer disposes the registration,
 * and the cancellation callback removes the timer.
 */
#include "engine/async/Delay.h"

#include <memory>

#include "engine/async/MainThread.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct DelayOp {
    TaskCompletionSource<bool> tcs;
    CancellationRegistration registration;
};
}  // namespace

Task<bool> Delay(double milliseconds, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<bool>::FromResult(false);
    const double seconds = milliseconds / 1000.0;
    // Zero and negative delays also finish here, before a world is needed; an already cancelled
    // token has been answered above.
    if (seconds <= kWaitEpsilon) return Task<bool>::FromResult(true);
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("Delay: no world to measure time in");
        return Task<bool>::FromResult(false);
    }
    MainThreadQueue& queue = world->Service<MainThreadQueue>();

    // The timer holds the operation; the token only sees it weakly, so a delay whose
    // world has gone is dropped even while its token lives on.
    auto op = std::make_shared<DelayOp>();
    Task<bool> task = op->tcs.Task();
    const uint64_t timer = queue.AddRealTimeTimer(seconds, [op] {
        op->registration.Dispose();
        op->tcs.TrySetResult(true);
    });
    if (token.CanBeCanceled()) {
        std::weak_ptr<DelayOp> weakOp = op;
        std::weak_ptr<detail::MainQueueCore> weakCore = queue.core();
        // If the token is cancelled between the first check and this call, Register runs the
        // callback inline and the task returned below is already false.
        op->registration = token.Register([weakOp, weakCore, timer] {
            auto live = weakOp.lock();
            if (!live) return;
            live->tcs.TrySetResult(false);
            if (auto core = weakCore.lock()) core->CancelTimer(timer);
        });
    }
    return task;
}

}  // namespace engine
