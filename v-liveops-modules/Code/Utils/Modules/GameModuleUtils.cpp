/*
 * Decides which implementation stands behind each utility interface, so consumers resolve only the
 * interface. The three template references are described fields and are passed on as they stand,
 * so they must be filled in before InstallBindings runs.
 */
#include "v-liveops-modules/Code/Utils/Modules/GameModuleUtils.h"

#include "v-liveops-modules/Code/Utils/Cancellation/MainCancellationTokenProvider.h"
#include "v-liveops-modules/Code/Utils/Factory/FactoryDI.h"
#include "engine/di/Container.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(GameModuleUtils)

void GameModuleUtils::InstallBindings(engine::Container& container) {
    container.Bind<IVLogger>().FromTemplate(varnholtLogger);
    container.Bind<IConnectivityChecker>().FromTemplate(connectivityChecker);
    container.Bind<IVarnholtFactory>().FromClass<FactoryDI>();
    container.Bind<ICancellationTokenProvider>().FromClass<MainCancellationTokenProvider>();
    container.Bind<ITimeAdapter>().FromTemplate(timeAdapter);
}

}  // namespace liveops
