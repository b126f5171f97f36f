#pragma once
// Base of the app-open callbacks adapters.
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsCallbacksBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsAOACallbacks.h"

namespace liveops {

class AdsAOACallbacksBase : public AdsCallbacksBase, public IAdsAOACallbacks {
    NIVALOR_COMPONENT(AdsAOACallbacksBase, AdsCallbacksBase)
};

}  // namespace liveops
