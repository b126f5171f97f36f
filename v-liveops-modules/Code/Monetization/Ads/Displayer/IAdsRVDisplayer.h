#pragma once
// Rewarded adverts: DisplayAd completes true when the reward is earned; false when no
// advert is ready, another rewarded show is still pending, the advert fails to open, or
// it closes without a reward.
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsDisplayer.h"

namespace liveops {

class IAdsRVDisplayer : public virtual IAdsDisplayer {};

}  // namespace liveops
