/*
 * Decides whether an interstitial may be shown now, reporting a refusal only once the service is
 * initialised.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsIVDisplayer.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsIVDisplayer)

bool AdsIVDisplayer::CanDisplayAd(const std::string& placement) {
    if (!adsManager || !adsManager->Initialized()) return false;
    if (!adsManager->IsIVLoaded()) {
        DisplayAdAttempt(placement, "NotCached");
        return false;
    }
    // With the default limit of 30, exactly 30 seconds is still too soon.
    if (adsManager->ElapsedTimeWithoutDisplayingAds() > limitTimeInSeconds) return true;
    // Reached only within the limit; a single earlier advert of either kind closes this exception.
    if (adsManager->DisplayedIVAmount() == 0 && adsManager->DisplayedRVAmount() == 0) return true;
    DisplayAdAttempt(placement, "TooSoon");
    return false;
}

}  // namespace liveops
