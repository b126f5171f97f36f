#pragma once
// Work to do when the application exits: DOExitApp, for a product to call from its
// exit path (nothing in this repository calls it).
#include "v-liveops-modules/Code/Data/Cloud/Authentication/ICloudAuthenticator.h"
#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class DOOnExitApp : public engine::Component {
    NIVALOR_COMPONENT(DOOnExitApp, engine::Component)
protected:
    virtual engine::Task<void> DOExitApp() = 0;
};

// Signs the cloud user out on exit.
class CloudSignoutOnExitApp : public DOOnExitApp {
    NIVALOR_COMPONENT(CloudSignoutOnExitApp, DOOnExitApp)
public:
    static void Describe(engine::TypeDescriber<CloudSignoutOnExitApp>& f) {
        f.inject("cloudAuthenticator", &CloudSignoutOnExitApp::cloudAuthenticator, engine::InjectMode::Optional);
    }
    ICloudAuthenticator* cloudAuthenticator = nullptr;

protected:
    engine::Task<void> DOExitApp() override;
};

}  // namespace liveops
