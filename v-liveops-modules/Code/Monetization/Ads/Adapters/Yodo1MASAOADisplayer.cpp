/*
 * Takes one app-open show from request to traced result. DisplayAd records and announces the
 * placement, then hands over to the base class's wait, which calls back into DisplayAdSDKCall and
 * resumes when the advert ends. A false result is traced as "failed".
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAOADisplayer.h"

#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASAOADisplayer)

engine::Task<bool> Yodo1MASAOADisplayer::DisplayAd(std::string placement) {
    co_await engine::BindOwner(*this);
    BeforeDisplayAd(placement);
    engine::Task<bool> wait = DisplayAndWait(placement);
    const bool closed = co_await wait;
    TraceShow("aoa", placement, closed ? "closed" : "failed");
    co_return closed;
}

void Yodo1MASAOADisplayer::DisplayAdSDKCall(const std::string& placement) {
    sdk::ads::TestAdNetwork::Current().AppOpen().ShowAd(placement);
}

}  // namespace liveops
