#pragma once
// Interstitials: DisplayAd completes true as soon as the show is requested; the gate
// keeps a minimum time between interstitials.
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsDisplayer.h"

namespace liveops {

class IAdsIVDisplayer : public virtual IAdsDisplayer {
public:
    // Minimum number of seconds between interstitials (no bounds).
    virtual void SetAdsFrecuencyLimit(int limitTime) = 0;
};

}  // namespace liveops
