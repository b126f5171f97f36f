/*
 * Routes each delay to GameDelay in seconds; the last argument selects whether cancellation
 * throws.
 */
#include "v-liveops-modules/Code/Utils/Time/BasicTimeAdapter.h"

#include "v-liveops-modules/Code/Utils/Time/TimeAdapterCore.h"

namespace liveops {

using time_detail::GameDelay;

// Dividing by 1000.0 keeps the fraction: 1500 gives 1.5.
engine::Task<void> BasicTimeAdapter::Delay(int milliseconds) { return GameDelay(milliseconds / 1000.0, {}, false); }

engine::Task<void> BasicTimeAdapter::Delay(TimeSpan time) { return GameDelay(time.count(), {}, false); }

engine::Task<void> BasicTimeAdapter::Delay(int milliseconds, engine::CancellationToken ct) {
    return GameDelay(milliseconds / 1000.0, std::move(ct), true);
}

engine::Task<void> BasicTimeAdapter::Delay(TimeSpan time, engine::CancellationToken ct) {
    // With false, a cancelled wait ends normally, unlike the millisecond overload above.
    return GameDelay(time.count(), std::move(ct), false);
}

engine::Task<void> BasicTimeAdapter::Yield() { return time_detail::EndOfFrame(); }

}  // namespace liveops
