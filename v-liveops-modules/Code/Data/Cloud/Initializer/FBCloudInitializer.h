#pragma once
// The start-up's SDK step over the cloud backend SDK: the dependency check, whose
// answer comes from a worker thread; on "available" the default app object is kept.
// The SDK's log level is set afterwards, whatever the answer.
#include <memory>

#include "v-liveops-modules/Code/Data/Cloud/Initializer/CloudInitializerBase.h"
#include "sdk/cloud/CloudApp.h"

namespace liveops {

class FBCloudInitializer : public CloudInitializerBase {
    NIVALOR_COMPONENT(FBCloudInitializer, CloudInitializerBase)
public:
    static void Describe(engine::TypeDescriber<FBCloudInitializer>& f) { f.field("logLevel", &FBCloudInitializer::logLevel); }

    std::shared_ptr<sdk::cloud::CloudApp> app;
    sdk::cloud::LogLevel logLevel = sdk::cloud::LogLevel::Info;

protected:
    engine::Task<bool> InitializeSDK() override;
};

}  // namespace liveops
