/*
 * Forwards the events of the SDK's shared app-open advert to this component's own events, then
 * starts loading the advert. Each handler holds a reference to the component and tests it before
 * raising anything.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAOACallbacks.h"

#include "engine/core/Log.h"
#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASAOACallbacks)

void Yodo1MASAOACallbacks::InitializeCallbacks() {
    // The pointer doubles as the "already mapped" flag. A second pass would subscribe again,
    // raising every event twice, and request another load.
    if (appOpenAd) return;  // mapped once
    appOpenAd = &sdk::ads::TestAdNetwork::Current().AppOpen();
    engine::Ref<Yodo1MASAOACallbacks> self(this);
    auto& ad = *appOpenAd;
    sdkSubscriptions_.push_back(ad.OnLoaded.Subscribe([self] {
        engine::Log::Debug("[ADS] OnAppOpenAdLoadedEvent received");
        if (auto* c = self.get()) c->onAOALoadSuccessEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnLoadFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnAppOpenAdLoadFailedEvent received: " + error.ToString());
        if (auto* c = self.get()) c->onAOALoadFailedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnOpened.Subscribe([self] {
        engine::Log::Debug("[ADS] OnAppOpenAdOpenedEvent received");
        if (auto* c = self.get()) c->onAOAOpenedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnOpenFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnAppOpenAdOpenFailedEvent received: " + error.ToString());
        // Only the numeric code is passed on; the full error text goes to the log.
        if (auto* c = self.get()) c->onAOAErrorEvent.Invoke(error.code);
    }));
    sdkSubscriptions_.push_back(ad.OnClosed.Subscribe([self] {
        engine::Log::Debug("[ADS] OnAppOpenAdClosedEvent received");
        if (auto* c = self.get()) c->onAOAClosedEvent.Invoke();
    }));
    // Loading comes last so that even a result reported during this call finds the handlers in
    // place.
    ad.LoadAd();
}

void Yodo1MASAOACallbacks::OnDestroy() {
    // Dropped before the base class tears down, so no SDK event is forwarded from a half-destroyed
    // component.
    sdkSubscriptions_.clear();
    AdsAOACallbacksBase::OnDestroy();
}

}  // namespace liveops
