#pragma once
// Installs the framework's utility services: the logger, the connectivity probe and
// the game-time delays from their templates (made when the container starts), the
// factory and the shared cancellation token from their classes (made on first use).
#include "v-liveops-modules/Code/Utils/Connectivity/NetworkConnectivityChecker.h"
#include "v-liveops-modules/Code/Utils/Logger/VLogger.h"
#include "v-liveops-modules/Code/Utils/Time/TimeAdapter.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace liveops {

class GameModuleUtils : public engine::MonoInstaller {
    NIVALOR_COMPONENT(GameModuleUtils, engine::MonoInstaller)
public:
    engine::Ref<VLogger> varnholtLogger;
    engine::Ref<NetworkConnectivityChecker> connectivityChecker;
    engine::Ref<TimeAdapter> timeAdapter;

    static void Describe(engine::TypeDescriber<GameModuleUtils>& f) {
        f.field("varnholtLogger", &GameModuleUtils::varnholtLogger);
        f.field("connectivityChecker", &GameModuleUtils::connectivityChecker);
        f.field("timeAdapter", &GameModuleUtils::timeAdapter);
    }

    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
