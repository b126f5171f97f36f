#pragma once
// The component bases of the remote-configuration services.
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigLoader.h"
#include "engine/reflect/Describe.h"

namespace liveops {

// Initialize: runs InitializeSDK and returns its outcome; on true it logs the success
// line. The event is raised once InitializeSDK has ended either way: it tells readers
// that the values in use (fetched, or defaults and earlier ones) can be read.
class CloudRemoteConfigInitializerBase : public engine::Component, public ICloudRemoteConfigInitializer {
    NIVALOR_COMPONENT(CloudRemoteConfigInitializerBase, engine::Component)
public:
    engine::Event<>& OnFetchAndActivateSuccessfulEvent() override { return onFetchAndActivateSuccessful_; }
    engine::Task<bool> Initialize() override;

protected:
    virtual engine::Task<bool> InitializeSDK() = 0;

private:
    engine::Event<> onFetchAndActivateSuccessful_;
};

class CloudRemoteConfigLoaderBase : public engine::Component, public ICloudRemoteConfigLoader {
    NIVALOR_COMPONENT(CloudRemoteConfigLoaderBase, engine::Component)
};

}  // namespace liveops
