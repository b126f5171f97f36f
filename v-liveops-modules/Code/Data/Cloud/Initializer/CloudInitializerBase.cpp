#include "v-liveops-modules/Code/Data/Cloud/Initializer/CloudInitializerBase.h"

#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"
#include "engine/async/Delay.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudInitializerBase)

void CloudInitializerBase::Awake() {
    updateCloudOnExit_ = true;
    Identifier::Initialize();
}

void CloudInitializerBase::Start() { StartSequence(); }

engine::Task<void> CloudInitializerBase::StartSequence() {
    co_await engine::BindOwner(*this);
    co_await engine::Delay(kStartDelayMs);
    co_await InitializeBase();
}

engine::Task<void> CloudInitializerBase::InitializeBase() {
    co_await engine::BindOwner(*this);
    const bool sdkReady = co_await InitializeSDK();
    if (sdkReady && cloudAuthenticator) co_await cloudAuthenticator->Authenticate();
    if (cloudAuthenticator && cloudAuthenticator->Authenticated()) onSuccess_.Invoke();
    else onFailed_.Invoke();
}

}  // namespace liveops
