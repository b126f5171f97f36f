/*
 * Answers readiness questions by asking the SDK's current ad objects on each call, so no loaded
 * state is kept here that could go stale. Load requests are passed straight to the same objects.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAdsManager.h"

#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASAdsManager)

using sdk::ads::TestAdNetwork;

bool Yodo1MASAdsManager::Initialized() const { return adsInitializer && adsInitializer->Initialized(); }
// The initialised test comes first and short-circuits, so the SDK is not asked before it has
// answered its start.
bool Yodo1MASAdsManager::IsAOALoaded() const { return Initialized() && TestAdNetwork::Current().AppOpen().IsLoaded(); }
bool Yodo1MASAdsManager::IsIVLoaded() const {
    return Initialized() && TestAdNetwork::Current().Interstitial().IsLoaded();
}
// Has no initialised test of its own; AdsRVDisplayer::CanDisplayAd checks Initialized() before it
// asks this.
bool Yodo1MASAdsManager::IsRVLoaded() const { return TestAdNetwork::Current().Rewarded().IsLoaded(); }

void Yodo1MASAdsManager::OnLoadIV() { TestAdNetwork::Current().Interstitial().LoadAd(); }
void Yodo1MASAdsManager::OnLoadRV() { TestAdNetwork::Current().Rewarded().LoadAd(); }

}  // namespace liveops
