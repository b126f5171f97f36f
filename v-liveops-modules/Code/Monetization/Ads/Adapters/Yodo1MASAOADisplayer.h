#pragma once
// Shows the SDK's app-open advert: records the request, then waits for its close (true)
// or show error (false).
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsAOADisplayer.h"

namespace liveops {

class Yodo1MASAOADisplayer : public AdsAOADisplayer {
    NIVALOR_COMPONENT(Yodo1MASAOADisplayer, AdsAOADisplayer)
public:
    engine::Task<bool> DisplayAd(std::string placement) override;

protected:
    void DisplayAdSDKCall(const std::string& placement) override;
};

}  // namespace liveops
