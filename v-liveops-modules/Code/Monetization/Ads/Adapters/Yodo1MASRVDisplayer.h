#pragma once
// Shows the SDK's rewarded advert when the gate allows it and waits for the outcome
// (see AdsRVDisplayer): true only when the reward is earned.
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsRVDisplayer.h"

namespace liveops {

class Yodo1MASRVDisplayer : public AdsRVDisplayer {
    NIVALOR_COMPONENT(Yodo1MASRVDisplayer, AdsRVDisplayer)
public:
    // False at once, counting nothing, while another rewarded show is pending or when
    // the gate refuses.
    engine::Task<bool> DisplayAd(std::string placement) override;

protected:
    void DisplayAdSDKCall(const std::string& placement) override;
};

}  // namespace liveops
