#pragma once
// Maps the SDK's app-open events to the framework's, after a successful start, and
// loads the one app-open advert of the run. Its SDK subscriptions end with it.
#include <vector>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsAOACallbacksBase.h"

namespace sdk::ads {
class AdObject;
}

namespace liveops {

class Yodo1MASAOACallbacks : public AdsAOACallbacksBase {
    NIVALOR_COMPONENT(Yodo1MASAOACallbacks, AdsAOACallbacksBase)
public:
    engine::Event<>& OnAOALoadSuccessEvent() override { return onAOALoadSuccessEvent; }
    engine::Event<>& OnAOALoadFailedEvent() override { return onAOALoadFailedEvent; }
    engine::Event<>& OnAOAOpenedEvent() override { return onAOAOpenedEvent; }
    engine::Event<int32_t>& OnAOAErrorEvent() override { return onAOAErrorEvent; }
    engine::Event<>& OnAOAClosedEvent() override { return onAOAClosedEvent; }

    void InitializeCallbacks() override;
    void OnDestroy() override;

    engine::Event<> onAOALoadSuccessEvent;
    engine::Event<> onAOALoadFailedEvent;
    engine::Event<> onAOAOpenedEvent;
    engine::Event<int32_t> onAOAErrorEvent;
    engine::Event<> onAOAClosedEvent;
    // The SDK's shared app-open object (lives as long as the world); null until mapped.
    sdk::ads::AdObject* appOpenAd = nullptr;

private:
    std::vector<engine::Subscription> sdkSubscriptions_;
};

}  // namespace liveops
