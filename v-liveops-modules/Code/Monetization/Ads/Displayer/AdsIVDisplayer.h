#pragma once
// Interstitial displayer base: the gate keeps `limitTimeInSeconds` between adverts,
// except for the very first advert after start.
#include <cstdint>

#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsDisplayerBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"

namespace liveops {

class AdsIVDisplayer : public AdsDisplayerBase, public IAdsIVDisplayer {
    NIVALOR_COMPONENT(AdsIVDisplayer, AdsDisplayerBase)
public:
    int32_t limitTimeInSeconds = 30;

    static void Describe(engine::TypeDescriber<AdsIVDisplayer>& f) {
        f.field("limitTimeInSeconds", &AdsIVDisplayer::limitTimeInSeconds);
    }

    // Not initialised → false (no report); nothing loaded → "NotCached"; elapsed time
    // strictly above the limit → true; no interstitial and no rewarded advert requested
    // yet → true; otherwise "TooSoon".
    bool CanDisplayAd(const std::string& placement) override;
};

}  // namespace liveops
