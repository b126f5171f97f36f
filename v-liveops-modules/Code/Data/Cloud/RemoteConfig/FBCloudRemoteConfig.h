#pragma once
// The remote-configuration steps over the cloud backend SDK.
//
// FBCloudRemoteConfigInitializer: sets the defaults ("Version" = the application's
// version, "Example" = "Example"), fetches with a cache age of zero and activates the
// fetched values only when the fetch succeeded. It reports whether new values were
// fetched and activated; a failed fetch is logged with its reason, and the readers
// still run (see CloudRemoteConfigInitializerBase) on the defaults or the values
// activated in an earlier run.
// FBCloudRemoteConfigLoader: reads values (see ICloudRemoteConfigLoader).
#include <memory>

#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/CloudRemoteConfigBases.h"
#include "sdk/cloud/CloudApp.h"
#include "sdk/cloud/RemoteConfig.h"

namespace liveops {

class FBCloudRemoteConfigInitializer : public CloudRemoteConfigInitializerBase {
    NIVALOR_COMPONENT(FBCloudRemoteConfigInitializer, CloudRemoteConfigInitializerBase)
public:
    std::shared_ptr<sdk::cloud::CloudApp> app;
    std::shared_ptr<sdk::cloud::RemoteConfig> remoteConfig;

protected:
    engine::Task<bool> InitializeSDK() override;

private:
    engine::Task<bool> FetchRemoteConfig();
    engine::Task<bool> ActivateRetrievedRemoteConfigValues();
    // Why the last fetch brought nothing, for the log.
    std::string FetchFailureText() const;
};

class FBCloudRemoteConfigLoader : public CloudRemoteConfigLoaderBase {
    NIVALOR_COMPONENT(FBCloudRemoteConfigLoader, CloudRemoteConfigLoaderBase)
public:
    std::optional<std::string> LoadString(const std::string& parameterName) override;
    std::optional<bool> LoadBool(const std::string& parameterName) override;
    std::optional<double> LoadDouble(const std::string& parameterName) override;
    std::optional<int32_t> LoadInt(const std::string& parameterName) override;
    std::optional<int64_t> LoadLong(const std::string& parameterName) override;

private:
    std::shared_ptr<sdk::cloud::RemoteConfig> Config();
    template <class T, class Parse>
    std::optional<T> LoadParsed(const std::string& parameterName, const char* typeName, Parse parse);
};

}  // namespace liveops
