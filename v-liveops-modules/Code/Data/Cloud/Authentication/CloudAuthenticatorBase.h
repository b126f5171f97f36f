#pragma once
// The order of the sign-in and sign-out steps around the two SDK steps.
//
// Sign-in: AuthenticateSDK; on true the user counts as signed in and
// OnSignInSuccessEvent is raised, on false OnSignInFailureEvent.
// Sign-out (only while signed in, one at a time): OnBeforeSignOutEvent; the work its
// listeners handed over is waited for, at most kSignOutWaitMs of real time; then the
// signed-in state is cleared, SignOutSDK runs and OnSignOutSuccessEvent is raised.
#include <vector>

#include "v-liveops-modules/Code/Data/Cloud/Authentication/ICloudAuthenticator.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class CloudAuthenticatorBase : public engine::Component, public ICloudAuthenticator {
    NIVALOR_COMPONENT(CloudAuthenticatorBase, engine::Component)
public:
    // The longest a sign-out waits for the work handed over before it.
    static constexpr double kSignOutWaitMs = 5000.0;

    static void Describe(engine::TypeDescriber<CloudAuthenticatorBase>& f) {
        f.inject("vLogger", &CloudAuthenticatorBase::vLogger, engine::InjectMode::Optional);
    }

    bool Authenticated() const override { return authenticated; }
    engine::Event<>& OnSignInSuccessEvent() override { return onSignInSuccess_; }
    engine::Event<>& OnSignInFailureEvent() override { return onSignInFailure_; }
    engine::Event<>& OnBeforeSignOutEvent() override { return onBeforeSignOut_; }
    engine::Event<>& OnSignOutSuccessEvent() override { return onSignOutSuccess_; }
    void WaitBeforeSignOut(engine::Task<void> work) override;
    engine::Task<bool> Authenticate() override;
    engine::Task<void> SignOut() override;

    bool authenticated = false;
    IVLogger* vLogger = nullptr;

protected:
    virtual engine::Task<bool> AuthenticateSDK() = 0;
    virtual engine::Task<void> SignOutSDK() = 0;

private:
    engine::Task<void> WaitForHandedWork(std::vector<engine::Task<void>> work);

    engine::Event<> onSignInSuccess_;
    engine::Event<> onSignInFailure_;
    engine::Event<> onBeforeSignOut_;
    engine::Event<> onSignOutSuccess_;
    bool signingOut_ = false;
    bool collectingWork_ = false;
    std::vector<engine::Task<void>> beforeSignOutWork_;
};

}  // namespace liveops
