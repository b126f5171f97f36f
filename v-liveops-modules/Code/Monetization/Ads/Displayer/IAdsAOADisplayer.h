#pragma once
// App-open adverts: DisplayAd completes true when the advert closes, false on a show error.
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsDisplayer.h"

namespace liveops {

class IAdsAOADisplayer : public virtual IAdsDisplayer {};

}  // namespace liveops
