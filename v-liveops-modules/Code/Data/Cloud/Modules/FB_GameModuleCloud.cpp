/*
 * Binds each cloud interface to the template set in the scene, so consumers depend on the
 * interfaces and a backend is changed by swapping templates.
 */
#include "v-liveops-modules/Code/Data/Cloud/Modules/FB_GameModuleCloud.h"

#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FB_GameModuleCloud)

void FB_GameModuleCloud::InstallBindings(engine::Container& container) {
    container.Bind<ICloudAuthenticator>().FromTemplate(authenticator);
    container.Bind<ICloudInitializer>().FromTemplate(initializer);
    // Both interfaces share one binding, so listeners of the callbacks hear the same manager that
    // others call.
    container.Bind<ICloudStorageManager, ICloudStorageCallbacks>().FromTemplate(storageManager);
    container.Bind<ICloudSaver>().FromTemplate(saver);
    container.Bind<ICloudEraser>().FromTemplate(eraser);
    container.Bind<ICloudRemoteConfigInitializer>().FromTemplate(cloudRemoteconfigInitializer);
    container.Bind<ICloudRemoteConfigLoader>().FromTemplate(cloudRemoteConfigLoader);
    container.Bind<ICloudAnalytics>().FromTemplate(analytics);
}

}  // namespace liveops
