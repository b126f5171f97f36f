/*
 * Records the game time at construction and compares the clock with it on each poll, so polling
 * changes no state.
 */
#include "v-liveops-modules/Code/Utils/Time/WaitForTaskSeconds.h"

#include "engine/core/Time.h"

namespace liveops {

WaitForTaskSeconds::WaitForTaskSeconds(float s) : WaitForTaskSeconds(s, engine::CancellationToken::None()) {}

WaitForTaskSeconds::WaitForTaskSeconds(float s, engine::CancellationToken token)
    : ct(std::move(token)), seconds(s), startTime(engine::Time::timeD()) {}

bool WaitForTaskSeconds::keepWaiting() const {
    // Tested before the clock, so cancellation ends the wait with time still left.
    if (ct.IsCancellationRequested()) return false;
    return engine::Time::timeD() - startTime < static_cast<double>(seconds) - engine::kWaitEpsilon;
}

}  // namespace liveops
