/*
 * Registers the app-open callbacks base; it adds no behaviour of its own.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsAOACallbacksBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsAOACallbacksBase)

}  // namespace liveops
