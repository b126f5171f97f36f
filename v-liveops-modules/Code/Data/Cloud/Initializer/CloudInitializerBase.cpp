/*
 * Runs the start-up as one detached coroutine: delay, SDK step, sign-in, then one event. finished_
 * is shared between the sequence and the fallback given to Detach, so that the outcome is
 * announced once.
 */
#include "v-liveops-modules/Code/Data/Cloud/Initializer/CloudInitializerBase.h"

#include <exception>
#include <string>

#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"
#include "engine/async/Delay.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudInitializerBase)

void CloudInitializerBase::Awake() {
    updateCloudOnExit_ = true;
    Identifier::Initialize();
}

void CloudInitializerBase::Start() {
    // Covers a throw that InitializeBase does not catch, such as one from the sign-in: finished_
    // is still false then, so the failed event is raised here.
    Detach(*this, StartSequence(), "Cloud start-up", [this] {
        if (!finished_) {
            finished_ = true;
            onFailed_.Invoke();
        }
    });
}

engine::Task<void> CloudInitializerBase::StartSequence() {
    co_await engine::BindOwner(*this);
    co_await engine::Delay(kStartDelayMs);
    co_await InitializeBase();
}

engine::Task<void> CloudInitializerBase::InitializeBase() {
    co_await engine::BindOwner(*this);
    bool sdkReady = false;
    std::exception_ptr error;
    try {
        engine::Task<bool> sdk = InitializeSDK();
        sdkReady = co_await sdk;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // A throwing SDK step is a failed start: reported once, and the sequence ends.
        detail::ReportDetachedFault(error, "Cloud SDK step");
        finished_ = true;
        onFailed_.Invoke();
        co_return;
    }
    if (sdkReady && cloudAuthenticator) {
        engine::Task<bool> signIn = cloudAuthenticator->Authenticate();
        co_await signIn;
    }
    // Set before the events are raised, so a listener that throws cannot make the fallback raise
    // the failed event as well.
    finished_ = true;
    // The sign-in's own result is not used; the authenticator's state decides.
    if (cloudAuthenticator && cloudAuthenticator->Authenticated()) onSuccess_.Invoke();
    else onFailed_.Invoke();
}

}  // namespace liveops
