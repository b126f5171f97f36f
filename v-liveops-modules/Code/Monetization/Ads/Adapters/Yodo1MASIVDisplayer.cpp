/*
 * Requests an interstitial without waiting for it. The placement is recorded and announced before
 * the SDK call, and the returned task is already complete, so its result says nothing about
 * whether the advert appeared.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASIVDisplayer.h"

#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASIVDisplayer)

engine::Task<bool> Yodo1MASIVDisplayer::DisplayAd(std::string placement) {
    BeforeDisplayAd(placement);
    DisplayAdSDKCall(placement);
    TraceShow("iv", placement, "requested");
    return engine::Task<bool>::FromResult(true);
}

void Yodo1MASIVDisplayer::DisplayAdSDKCall(const std::string& placement) {
    sdk::ads::TestAdNetwork::Current().Interstitial().ShowAd(placement);
}

}  // namespace liveops
