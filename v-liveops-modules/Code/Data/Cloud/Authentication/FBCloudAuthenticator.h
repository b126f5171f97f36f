#pragma once
// The sign-in steps over the cloud backend SDK's anonymous authentication. The SDK
// answers on a worker thread; the answer is read back on the main thread. Signing out
// signs the SDK's user out and drops this service's handle on the shared app object,
// which the other cloud services go on using.
#include <memory>
#include <optional>

#include "v-liveops-modules/Code/Data/Cloud/Authentication/CloudAuthenticatorBase.h"
#include "sdk/cloud/Auth.h"
#include "sdk/cloud/CloudApp.h"

namespace liveops {

class FBCloudAuthenticator : public CloudAuthenticatorBase {
    NIVALOR_COMPONENT(FBCloudAuthenticator, CloudAuthenticatorBase)
public:
    void Awake() override;
    void OnDestroy() override;

    std::string ID() const override;
    bool Authenticated() const override;
    const std::optional<sdk::cloud::User>& UserData() const { return user; }

    std::shared_ptr<sdk::cloud::Auth> auth;
    std::shared_ptr<sdk::cloud::CloudApp> app;

protected:
    engine::Task<bool> AuthenticateSDK() override;
    engine::Task<void> SignOutSDK() override;

    std::optional<sdk::cloud::User> user;
};

}  // namespace liveops
