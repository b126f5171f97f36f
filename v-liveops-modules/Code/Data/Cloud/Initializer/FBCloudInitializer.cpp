#include "v-liveops-modules/Code/Data/Cloud/Initializer/FBCloudInitializer.h"

#include <string>

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCloudInitializer)

engine::Task<bool> FBCloudInitializer::InitializeSDK() {
    co_await engine::BindOwner(*this);
    checkingDependencies = true;
    CloudLogWithTitle(vLogger, "CLOUD", "Checking the cloud SDK dependencies...", LoggerColor::BLUE);
    // The answer is produced on a worker thread; it is read here, back on the main
    // thread, so that nothing of this component is touched off the main thread.
    const sdk::cloud::DependencyStatus status =
        co_await sdk::cloud::CloudApp::CheckAndFixDependencies(engine::World::Current());
    bool result = false;
    if (status == sdk::cloud::DependencyStatus::Available) {
        CloudLogWithTitle(vLogger, "CLOUD", "Cloud SDK is ready to use", LoggerColor::GREEN);
        app = sdk::cloud::CloudApp::DefaultInstance();
        result = true;
    } else {
        engine::Log::Error(std::string("Could not resolve all cloud SDK dependencies: ") + sdk::cloud::ToString(status));
    }
    checkingDependencies = false;
    sdk::cloud::CloudApp::SetLogLevel(logLevel);
    co_return result;
}

}  // namespace liveops
