#pragma once
// Installs the full set of cloud services, each from its template (made when the
// container starts): authenticator, start-up service, storage manager (one instance
// for ICloudStorageManager and ICloudStorageCallbacks), uploader, eraser, remote-config
// initializer and loader, analytics. The remote-config initializer's field is spelt
// "cloudRemoteconfigInitializer" in scene data, unlike the basic installer's.
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalyticsBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/CloudAuthenticatorBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/CloudInitializerBase.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/CloudRemoteConfigBases.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudEraserBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudSaverBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudStorageManagerBase.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace liveops {

class FB_GameModuleCloud : public engine::MonoInstaller {
    NIVALOR_COMPONENT(FB_GameModuleCloud, engine::MonoInstaller)
public:
    engine::Ref<CloudAuthenticatorBase> authenticator;
    engine::Ref<CloudInitializerBase> initializer;
    engine::Ref<CloudStorageManagerBase> storageManager;
    engine::Ref<CloudSaverBase> saver;
    engine::Ref<CloudEraserBase> eraser;
    engine::Ref<CloudRemoteConfigInitializerBase> cloudRemoteconfigInitializer;
    engine::Ref<CloudRemoteConfigLoaderBase> cloudRemoteConfigLoader;
    engine::Ref<CloudAnalyticsBase> analytics;

    static void Describe(engine::TypeDescriber<FB_GameModuleCloud>& f) {
        f.field("authenticator", &FB_GameModuleCloud::authenticator);
        f.field("initializer", &FB_GameModuleCloud::initializer);
        f.field("storageManager", &FB_GameModuleCloud::storageManager);
        f.field("saver", &FB_GameModuleCloud::saver);
        f.field("eraser", &FB_GameModuleCloud::eraser);
        f.field("cloudRemoteconfigInitializer", &FB_GameModuleCloud::cloudRemoteconfigInitializer);
        f.field("cloudRemoteConfigLoader", &FB_GameModuleCloud::cloudRemoteConfigLoader);
        f.field("analytics", &FB_GameModuleCloud::analytics);
    }

    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
