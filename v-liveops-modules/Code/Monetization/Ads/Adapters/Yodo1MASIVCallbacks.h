/*
 * Holds the events that the rest of the framework subscribes to for interstitials, together with
 * the handles that tie them to the SDK. Subscribers reach the events through the accessor
 * overrides, which return references to the public members, so they must not outlive this
 * component. InitializeCallbacks connects the SDK side later, so subscribing before the SDK has
 * started is possible and loses nothing.
 */
#pragma once
// Maps the SDK's interstitial events to the framework's, after a successful start, and
// asks for the first interstitial. Its SDK subscriptions end with it.
#include <string>
#include <vector>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsIVCallbacksBase.h"

namespace liveops {

class Yodo1MASIVCallbacks : public AdsIVCallbacksBase {
    NIVALOR_COMPONENT(Yodo1MASIVCallbacks, AdsIVCallbacksBase)
public:
    engine::Event<>& OnIVLoadedEvent() override { return onIVLoadedEvent; }
    engine::Event<int32_t>& OnIVLoadFailedEvent() override { return onIVLoadFailedEvent; }
    engine::Event<>& OnIVOpenedEvent() override { return onIVOpenedEvent; }
    engine::Event<>& OnIVClosedEvent() override { return onIVClosedEvent; }
    engine::Event<int32_t>& OnIVErrorEvent() override { return onIVErrorEvent; }
    engine::Event<>& OnIVStartedEvent() override { return onIVStartedEvent; }
    engine::Event<std::string, std::string>& OnIVShowAttemptEvent() override { return onIVShowAttemptEvent; }

    // Called by AdsCallbacksBase on the initialiser's success event; repeated calls do nothing.
    void InitializeCallbacks() override;
    void OnDestroy() override;

    engine::Event<> onIVLoadedEvent;
    engine::Event<int32_t> onIVLoadFailedEvent;
    engine::Event<> onIVStartedEvent;
    engine::Event<> onIVClosedEvent;
    engine::Event<int32_t> onIVErrorEvent;
    engine::Event<std::string, std::string> onIVShowAttemptEvent;
    engine::Event<> onIVOpenedEvent;

private:
    // Set by the first InitializeCallbacks and not cleared again, not even by OnDestroy.
    bool mapped_ = false;
    // Holds five handles once mapped, one per relayed SDK event; empty before the SDK has started
    // and after OnDestroy.
    std::vector<engine::Subscription> sdkSubscriptions_;
};

}  // namespace liveops
