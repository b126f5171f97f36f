/*
 * Relays the SDK's interstitial events to this component's own events, one SDK subscription per
 * event. InitializeCallbacks runs from the base class when the SDK has started, sets up the relays
 * once and then triggers the first load. Failures pass on only the numeric code, while the full
 * error goes to the log.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASIVCallbacks.h"

#include "engine/core/Log.h"
#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASIVCallbacks)

void Yodo1MASIVCallbacks::InitializeCallbacks() {
    // A second call would subscribe again and raise each framework event twice for one SDK event,
    // so only the first call has an effect.
    if (mapped_) return;
    mapped_ = true;
    sdk::ads::AdObject& ad = sdk::ads::TestAdNetwork::Current().Interstitial();
    // The handlers hold this reference and test it on each event, so an event that finds the
    // component gone is logged but not relayed.
    engine::Ref<Yodo1MASIVCallbacks> self(this);
    sdkSubscriptions_.push_back(ad.OnLoaded.Subscribe([self] {
        engine::Log::Debug("[ADS] OnInterstitialAdLoadedEvent received");
        if (auto* c = self.get()) c->onIVLoadedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnLoadFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnInterstitialAdLoadFailedEvent received: " + error.ToString());
        if (auto* c = self.get()) c->onIVLoadFailedEvent.Invoke(error.code);
    }));
    sdkSubscriptions_.push_back(ad.OnOpened.Subscribe([self] {
        engine::Log::Debug("[ADS] OnInterstitialAdOpenedEvent received");
        if (auto* c = self.get()) c->onIVOpenedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnOpenFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnInterstitialAdOpenFailedEvent received: " + error.ToString());
        if (auto* c = self.get()) c->onIVErrorEvent.Invoke(error.code);
    }));
    sdkSubscriptions_.push_back(ad.OnClosed.Subscribe([self] {
        engine::Log::Debug("[ADS] OnInterstitialAdClosedEvent received");
        if (auto* c = self.get()) c->onIVClosedEvent.Invoke();
    }));
    // Comes after the subscriptions so that the outcome of this first load is relayed even if it
    // is reported at once.
    ad.LoadAd();
}

void Yodo1MASIVCallbacks::OnDestroy() {
    sdkSubscriptions_.clear();
    AdsIVCallbacksBase::OnDestroy();
}

}  // namespace liveops
