/*
 * Binds each ad interface to its template, so that code asking the container depends on the
 * interfaces and not on the adapter classes.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Modules/GameModuleAds.h"

#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(GameModuleAds)

void GameModuleAds::InstallBindings(engine::Container& container) {
    // The fields are passed as they stand here, so they must be filled before this runs.
    container.Bind<IAdsManager>().FromTemplate(adsManager);
    container.Bind<IAdsInitializer>().FromTemplate(adsInitializer);
    container.Bind<IAdsAOACallbacks>().FromTemplate(adsAOACallbacks);
    container.Bind<IAdsAOADisplayer>().FromTemplate(adsAOADisplayer);
    container.Bind<IAdsIVCallbacks>().FromTemplate(adsIVCallbacks);
    container.Bind<IAdsIVDisplayer>().FromTemplate(adsIVDisplayer);
    container.Bind<IAdsRVCallbacks>().FromTemplate(adsRVCallbacks);
    container.Bind<IAdsRVDisplayer>().FromTemplate(adsRVDisplayer);
}

}  // namespace liveops
