/*
 * Relays the SDK's rewarded-advert events to this component's own events, which AdsRVDisplayer
 * uses to decide the result of a show. The base class calls InitializeCallbacks once the SDK has
 * started; it subscribes first and loads afterwards. Close and reward are relayed as separate
 * events in whatever order the SDK sends them, and no attempt is made here to pair them.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVCallbacks.h"

#include "engine/core/Log.h"
#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASRVCallbacks)

void Yodo1MASRVCallbacks::InitializeCallbacks() {
    // Keeps a repeated call from doubling the subscriptions, which would announce one reward
    // twice.
    if (mapped_) return;
    mapped_ = true;
    sdk::ads::AdObject& ad = sdk::ads::TestAdNetwork::Current().Rewarded();
    engine::Ref<Yodo1MASRVCallbacks> self(this);
    sdkSubscriptions_.push_back(ad.OnLoaded.Subscribe([self] {
        engine::Log::Debug("[ADS] OnRewardAdLoadedEvent received");
        if (auto* c = self.get()) c->onRVLoadedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnLoadFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnRewardAdLoadFailedEvent received: " + error.ToString());
        if (auto* c = self.get()) c->onRVLoadFailedEvent.Invoke(error.code);
    }));
    sdkSubscriptions_.push_back(ad.OnOpened.Subscribe([self] {
        engine::Log::Debug("[ADS] OnRewardAdOpenedEvent received");
        if (auto* c = self.get()) c->onRVOpenedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnOpenFailed.Subscribe([self](const sdk::ads::AdError& error) {
        engine::Log::Debug("[ADS] OnRewardAdOpenFailedEvent received: " + error.ToString());
        // A failed show is relayed as the error event; a failed load has its own event above and
        // does not end a pending show.
        if (auto* c = self.get()) c->onRVErrorEvent.Invoke(error.code);
    }));
    sdkSubscriptions_.push_back(ad.OnClosed.Subscribe([self] {
        engine::Log::Debug("[ADS] OnRewardAdClosedEvent received");
        if (auto* c = self.get()) c->onRVClosedEvent.Invoke();
    }));
    sdkSubscriptions_.push_back(ad.OnRewardEarned.Subscribe([self] {
        engine::Log::Debug("[ADS] OnRewardAdEarnedEvent received");
        // The value is true whenever the SDK reports a reward. A show without one sends nothing
        // here; the displayer concludes that from the close.
        if (auto* c = self.get()) c->onRVRewardReceivedEvent.Invoke(true);
    }));
    // Requested last so that the handlers above hear the outcome of this load.
    ad.LoadAd();
}

void Yodo1MASRVCallbacks::OnDestroy() {
    sdkSubscriptions_.clear();
    AdsRVCallbacksBase::OnDestroy();
}

}  // namespace liveops
