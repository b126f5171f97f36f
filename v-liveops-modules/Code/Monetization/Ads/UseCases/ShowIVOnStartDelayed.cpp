/*
 * Runs one coroutine from Start that polls the interstitial gate at growing intervals and ends
 * after a single show request. OnDestroy cancels the token that both delays watch, and a delay
 * that yields false ends the coroutine.
 */
#include "v-liveops-modules/Code/Monetization/Ads/UseCases/ShowIVOnStartDelayed.h"

#include <cmath>

#include "engine/async/Delay.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(ShowIVOnStartDelayed)

void ShowIVOnStartDelayed::Start() { routine_ = ShowWhenAllowed(); }

void ShowIVOnStartDelayed::OnDestroy() { lifetime_.Cancel(); }

engine::Task<void> ShowIVOnStartDelayed::ShowWhenAllowed() {
    co_await engine::BindOwner(*this);
    // Whole milliseconds, halves to even.
    engine::Task<bool> first = engine::Delay(std::nearbyint(showAdDelay * 1000.f), lifetime_.Token());
    if (!co_await first) co_return;
    for (;;) {
        // With the default values the gate is asked about 3, 5, 8 and 12 seconds after Start.
        engine::Task<bool> wait = engine::Delay(delayRate * 1000.0, lifetime_.Token());
        if (!co_await wait) co_return;
        ++delayRate;
        if (!adsIVDisplayer || !adsIVDisplayer->CanDisplayAd(placementName)) continue;
        (void)adsIVDisplayer->DisplayAd(placementName);
        co_return;
    }
}

}  // namespace liveops
