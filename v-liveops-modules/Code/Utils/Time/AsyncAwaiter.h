#pragma once
// Turns a cancellation into the completion of a pending source.
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace liveops {

struct AsyncAwaiter {
    // Ends at once (leaving `tcs` alone) when `ct` is already cancelled. Otherwise a
    // cancellation of `ct` completes `tcs` with true if it is still pending, and the
    // task ends when tcs's task ends (faulted with its error, if it faults). The
    // registration on `ct` stays for as long as the wait does.
    static engine::Task<void> AwaitTask(engine::TaskCompletionSource<bool> tcs, engine::CancellationToken ct);
};

}  // namespace liveops
