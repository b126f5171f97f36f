#pragma once
// Real-time delays on the world's unscaled (virtual, frame × dt) clock: they go on at
// time scale 0. For waits that hold while the game is paused use game-time waits.
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {

// Completes true at the first main-thread queue phase where the unscaled time since
// the call reaches milliseconds / 1000 − kWaitEpsilon (so 200 ms at 60 Hz is exactly
// 12 frames); a delay of at most 1 µs has completed when the call returns. Completes
// false as soon as `token` is cancelled (inline when cancelled on the main thread, at
// the next queue phase otherwise; at once when it already is). Cancellation is a
// value here, never an exception. Main thread only; with no world it logs an error
// and completes false.
Task<bool> Delay(double milliseconds, CancellationToken token = {});

}  // namespace engine
