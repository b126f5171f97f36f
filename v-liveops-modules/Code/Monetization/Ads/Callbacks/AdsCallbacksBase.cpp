/*
 * Connects a callbacks adapter to the initialiser: Awake subscribes to its success event, which
 * then calls the adapter's InitializeCallbacks. A failed start leaves the adapter unmapped until a
 * later attempt succeeds.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/AdsCallbacksBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsCallbacksBase)

void AdsCallbacksBase::Awake() {
    if (!adsInitializer) return;
    engine::Ref<AdsCallbacksBase> self(this);
    initSuccess_ = adsInitializer->OnInitializeSuccessEvent().Subscribe([self] {
        if (auto* callbacks = self.get()) callbacks->InitializeCallbacks();
    });
}

void AdsCallbacksBase::OnDestroy() { initSuccess_.Reset(); }

}  // namespace liveops
