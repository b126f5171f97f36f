/*
 * Registers the rewarded callbacks base; it adds no behaviour of its own.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsRVCallbacksBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsRVCallbacksBase)

}  // namespace liveops
