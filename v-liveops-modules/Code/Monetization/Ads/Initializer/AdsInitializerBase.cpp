/*
 * Guards the SDK-specific start with the derived class's flag and turns the reported outcome into
 * one of two events.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/AdsInitializerBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsInitializerBase)

void AdsInitializerBase::InitializeAds() {
    if (!isInitialized()) InitializeCustom();
}

void AdsInitializerBase::OnInitializeAds(bool success) {
    if (success) onInitializeSuccessEvent.Invoke();
    else onInitializeFailedEvent.Invoke();
}

}  // namespace liveops
