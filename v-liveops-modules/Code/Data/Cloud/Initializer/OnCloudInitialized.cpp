/*
 * Forwards the start-up's success event to the derived hook's CloudInitialized; without an
 * initializer the hook stays idle.
 */
#include "v-liveops-modules/Code/Data/Cloud/Initializer/OnCloudInitialized.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnCloudInitialized)

void OnCloudInitialized::Awake() {
    if (!cloudInitializer) return;
    subscription_ = cloudInitializer->OnInitializeCloudSuccessEvent().Subscribe([this] { CloudInitialized(); });
}

}  // namespace liveops
