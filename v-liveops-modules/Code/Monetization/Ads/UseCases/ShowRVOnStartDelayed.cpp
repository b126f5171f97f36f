/*
 * Polls the rewarded gate at growing intervals from a coroutine begun in Start, then awaits a
 * single show and logs whether it returned true. A false result is not retried.
 */
#include "v-liveops-modules/Code/Monetization/Ads/UseCases/ShowRVOnStartDelayed.h"

#include <cmath>

#include "engine/async/Delay.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(ShowRVOnStartDelayed)

void ShowRVOnStartDelayed::Start() { routine_ = ShowWhenAllowed(); }

void ShowRVOnStartDelayed::OnDestroy() { lifetime_.Cancel(); }

engine::Task<void> ShowRVOnStartDelayed::ShowWhenAllowed() {
    co_await engine::BindOwner(*this);
    // Whole milliseconds, halves to even.
    engine::Task<bool> first = engine::Delay(std::nearbyint(showAdDelay * 1000.f), lifetime_.Token());
    if (!co_await first) co_return;
    for (;;) {
        engine::Task<bool> wait = engine::Delay(delayRate * 1000.0, lifetime_.Token());
        if (!co_await wait) co_return;
        // Raised before the gate check, because the continue below would otherwise skip it and the
        // interval would never grow.
        ++delayRate;
        if (!adsRVDisplayer || !adsRVDisplayer->CanDisplayAd(placementName)) continue;
        engine::Task<bool> show = adsRVDisplayer->DisplayAd(placementName);
        // The token from lifetime_ is given only to the delays, not to this show.
        const bool result = co_await show;
        engine::Log::Debug(std::string("Result of RV is ") + (result ? "True" : "False"));
        co_return;
    }
}

}  // namespace liveops
