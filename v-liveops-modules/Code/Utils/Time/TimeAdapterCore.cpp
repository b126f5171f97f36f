/*
 * Connects the time adapters to the current world's GameTimeWaits, whose per-frame poll decides
 * when a delay ends.
 */
#include "v-liveops-modules/Code/Utils/Time/TimeAdapterCore.h"

#include "v-liveops-modules/Code/Utils/Time/GameTimeWaits.h"

namespace liveops::time_detail {

engine::Task<void> GameDelay(double seconds, engine::CancellationToken ct, bool cancelEndsCanceled) {
    engine::Task<bool> wait = GameTimeWaits::Current().Wait(WaitForTaskSeconds(static_cast<float>(seconds), ct));
    const bool timeUp = co_await wait;
    // Without the flag, a cancelled wait just returns early, and the awaiter cannot distinguish it
    // from elapsed time.
    if (!timeUp && cancelEndsCanceled) throw engine::OperationCanceled();
}

engine::Task<void> EndOfFrame() { return GameTimeWaits::Current().EndOfFrame(); }

}  // namespace liveops::time_detail
