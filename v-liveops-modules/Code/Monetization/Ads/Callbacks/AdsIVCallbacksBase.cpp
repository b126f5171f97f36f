/*
 * Registers the interstitial callbacks base; it adds no behaviour of its own.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsIVCallbacksBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsIVCallbacksBase)

}  // namespace liveops
