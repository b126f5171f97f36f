#pragma once
// Base of the interstitial callbacks adapters. OnIVStartedEvent and
// OnIVShowAttemptEvent can be subscribed here but nothing raises them.
#include <string>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsCallbacksBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsIVCallbacks.h"

namespace liveops {

class AdsIVCallbacksBase : public AdsCallbacksBase, public IAdsIVCallbacks {
    NIVALOR_COMPONENT(AdsIVCallbacksBase, AdsCallbacksBase)
public:
    virtual engine::Event<>& OnIVStartedEvent() = 0;
    virtual engine::Event<std::string, std::string>& OnIVShowAttemptEvent() = 0;
};

}  // namespace liveops
