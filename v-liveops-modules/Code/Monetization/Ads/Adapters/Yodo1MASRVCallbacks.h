/*
 * Holds the rewarded-advert events that displayers and other listeners subscribe to, and the
 * handles linking them to the SDK. The accessors return references to the public members, so
 * listeners can subscribe before the SDK is up; events start to flow after InitializeCallbacks has
 * run. Destruction drops the SDK link first and then the base class's link to the initialiser.
 */
#pragma once
// Maps the SDK's rewarded events to the framework's, after a successful start, and
// asks for the first rewarded advert. Its SDK subscriptions end with it.
#include <string>
#include <vector>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsRVCallbacksBase.h"

namespace liveops {

class Yodo1MASRVCallbacks : public AdsRVCallbacksBase {
    NIVALOR_COMPONENT(Yodo1MASRVCallbacks, AdsRVCallbacksBase)
public:
    engine::Event<>& OnRVLoadedEvent() override { return onRVLoadedEvent; }
    engine::Event<int32_t>& OnRVLoadFailedEvent() override { return onRVLoadFailedEvent; }
    engine::Event<>& OnRVOpenedEvent() override { return onRVOpenedEvent; }
    engine::Event<>& OnRVClosedEvent() override { return onRVClosedEvent; }
    engine::Event<int32_t>& OnRVErrorEvent() override { return onRVErrorEvent; }
    engine::Event<bool>& OnRVRewardReceivedEvent() override { return onRVRewardReceivedEvent; }
    engine::Event<bool>& OnRVAvailableEvent() override { return onRVAvailableEvent; }
    engine::Event<std::string>& OnRVShowAttemptEvent() override { return onRVShowAttemptEvent; }

    // Reached through AdsCallbacksBase when the initialiser reports success; only the first call
    // maps the events and loads.
    void InitializeCallbacks() override;
    void OnDestroy() override;

    engine::Event<> onRVLoadedEvent;
    engine::Event<int32_t> onRVLoadFailedEvent;
    engine::Event<> onRVOpenedEvent;
    engine::Event<int32_t> onRVErrorEvent;
    engine::Event<> onRVClosedEvent;
    // Raised with true for an earned reward. It can arrive before or after onRVClosedEvent, so a
    // listener should not take the close alone as a refusal.
    engine::Event<bool> onRVRewardReceivedEvent;
    engine::Event<std::string> onRVShowAttemptEvent;
    engine::Event<bool> onRVAvailableEvent;

private:
    // Stays true after the first mapping, which keeps the subscriptions below single.
    bool mapped_ = false;
    // Six handles once mapped: the five load, open and close events plus the reward.
    std::vector<engine::Subscription> sdkSubscriptions_;
};

}  // namespace liveops
