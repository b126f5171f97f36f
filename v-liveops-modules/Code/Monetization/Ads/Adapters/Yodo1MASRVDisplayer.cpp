/*
 * Guards and runs one rewarded show at a time. DisplayAd turns away overlapping or ungated
 * requests, then announces the placement and lets the base class wait for reward, error or close.
 * Each way out leaves one trace line.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVDisplayer.h"

#include "engine/core/Log.h"
#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASRVDisplayer)

engine::Task<bool> Yodo1MASRVDisplayer::DisplayAd(std::string placement) {
    co_await engine::BindOwner(*this);
    // Tested before the gate, so an overlapping request raises neither the refusal event nor the
    // display event.
    if (ShowPending()) {
        engine::Log::Debug("[ADS] RV show refused: another rewarded advert is still showing");
        TraceShow("rv", placement, "busy");
        co_return false;
    }
    if (!CanDisplayAd(placement)) {
        TraceShow("rv", placement, "refused");
        co_return false;
    }
    BeforeDisplayAd(placement);
    engine::Task<bool> wait = DisplayAndWait(placement);
    const bool rewarded = co_await wait;
    // Tells apart what the bool cannot: "failed", "no_reward" and "busy" all come back as false.
    TraceShow("rv", placement, lastWaitOutcome());
    co_return rewarded;
}

void Yodo1MASRVDisplayer::DisplayAdSDKCall(const std::string& placement) {
    sdk::ads::TestAdNetwork::Current().Rewarded().ShowAd(placement);
}

}  // namespace liveops
