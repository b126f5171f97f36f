/*
 * Suspends on a source's task while a cancellation callback, holding its own handle to the source,
 * can complete it first.
 */
#include "v-liveops-modules/Code/Utils/Time/AsyncAwaiter.h"

namespace liveops {

engine::Task<void> AsyncAwaiter::AwaitTask(engine::TaskCompletionSource<bool> tcs, engine::CancellationToken ct) {
    if (ct.IsCancellationRequested()) co_return;
    engine::CancellationRegistration registration = ct.Register([tcs]() mutable { tcs.TrySetResult(true); });
    engine::Task<bool> task = tcs.Task();
    co_await task;
}

}  // namespace liveops
