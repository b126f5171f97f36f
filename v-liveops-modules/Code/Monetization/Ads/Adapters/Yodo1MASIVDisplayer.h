#pragma once
// Shows the SDK's interstitial: records the request, calls the show and answers true at
// once, whatever the advert then does.
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsIVDisplayer.h"

namespace liveops {

class Yodo1MASIVDisplayer : public AdsIVDisplayer {
    NIVALOR_COMPONENT(Yodo1MASIVDisplayer, AdsIVDisplayer)
public:
    engine::Task<bool> DisplayAd(std::string placement) override;
    void SetAdsFrecuencyLimit(int limitTime) override { limitTimeInSeconds = limitTime; }

protected:
    void DisplayAdSDKCall(const std::string& placement) override;
};

}  // namespace liveops
