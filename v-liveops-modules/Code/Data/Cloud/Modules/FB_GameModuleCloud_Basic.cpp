/*
 * Binds five cloud service interfaces in the container, each to the template held in the matching
 * installer field, so that code asking for an interface does not have to know the concrete
 * component.
 */
#include "v-liveops-modules/Code/Data/Cloud/Modules/FB_GameModuleCloud_Basic.h"

#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FB_GameModuleCloud_Basic)

void FB_GameModuleCloud_Basic::InstallBindings(engine::Container& container) {
    container.Bind<ICloudAuthenticator>().FromTemplate(authenticator);
    container.Bind<ICloudInitializer>().FromTemplate(initializer);
    container.Bind<ICloudAnalytics>().FromTemplate(analytics);
    container.Bind<ICloudRemoteConfigInitializer>().FromTemplate(cloudRemoteConfigInitializer);
    container.Bind<ICloudRemoteConfigLoader>().FromTemplate(cloudRemoteConfigLoader);
}

}  // namespace liveops
