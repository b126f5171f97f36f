#pragma once
// Base of the rewarded callbacks adapters. OnRVShowAttemptEvent can be subscribed here
// but nothing raises it.
#include <string>

#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsCallbacksBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsRVCallbacks.h"

namespace liveops {

class AdsRVCallbacksBase : public AdsCallbacksBase, public IAdsRVCallbacks {
    NIVALOR_COMPONENT(AdsRVCallbacksBase, AdsCallbacksBase)
public:
    virtual engine::Event<std::string>& OnRVShowAttemptEvent() = 0;
};

}  // namespace liveops
