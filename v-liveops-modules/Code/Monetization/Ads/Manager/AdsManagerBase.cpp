/*
 * Listens to the displayers' request events to count and stamp adverts, and to the callbacks'
 * closed and error events to ask for the next load through OnLoadIV and OnLoadRV. The injected
 * pointers must be in place before Awake, which tests each one once and subscribes only then.
 * App-open requests are counted but neither stamped nor reloaded here.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Manager/AdsManagerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsManagerBase)

int32_t AdsManagerBase::Now() {
    // nearbyint rounds in the default mode: to nearest, halves to even (2.5 → 2).
    return static_cast<int32_t>(std::nearbyint(engine::Time::time()));
}

int AdsManagerBase::ElapsedTimeWithoutDisplayingAds() const {
    const int32_t now = Now();
    // With now at 100, an interstitial stamp of 90 and a rewarded stamp of 40, this gives max(10,
    // 60) = 60.
    return std::max(now - lastTimeIVDisplayedInSeconds, now - lastTimeRVDisplayedInSeconds);
}

void AdsManagerBase::Awake() {
    // The handlers hold a Ref and skip their work when it yields null.
    engine::Ref<AdsManagerBase> self(this);
    if (adsAOADisplayer)
        subscriptions_.push_back(adsAOADisplayer->OnDisplayAdEvent().Subscribe([self](const std::string&) {
            if (auto* m = self.get()) ++m->displayedAOAAmount;
        }));
    if (adsIVDisplayer)
        subscriptions_.push_back(adsIVDisplayer->OnDisplayAdEvent().Subscribe([self](const std::string&) {
            if (auto* m = self.get()) {
                ++m->displayedIVAmount;
                m->lastTimeIVDisplayedInSeconds = Now();
            }
        }));
    if (adsRVDisplayer)
        subscriptions_.push_back(adsRVDisplayer->OnDisplayAdEvent().Subscribe([self](const std::string&) {
            if (auto* m = self.get()) {
                ++m->displayedRVAmount;
                m->lastTimeRVDisplayedInSeconds = Now();
            }
        }));
    auto loadIV = [self] {
        if (auto* m = self.get()) m->OnLoadIV();
    };
    auto loadRV = [self] {
        if (auto* m = self.get()) m->OnLoadRV();
    };
    if (interstitialCallbacks) {
        subscriptions_.push_back(interstitialCallbacks->OnIVClosedEvent().Subscribe(loadIV));
        // The error code is dropped, because a failed show asks for the next advert just as a
        // close does.
        subscriptions_.push_back(interstitialCallbacks->OnIVErrorEvent().Subscribe([loadIV](int32_t) { loadIV(); }));
    }
    if (rewardedCallbacks) {
        subscriptions_.push_back(rewardedCallbacks->OnRVClosedEvent().Subscribe(loadRV));
        subscriptions_.push_back(rewardedCallbacks->OnRVErrorEvent().Subscribe([loadRV](int32_t) { loadRV(); }));
    }
}

void AdsManagerBase::OnDestroy() { subscriptions_.clear(); }

}  // namespace liveops
