#include "World/HintsWindowController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void HintsWindowController::Describe(engine::TypeDescriber<HintsWindowController>& f) {
    f.instance(&HintsWindowController::instance, engine::InstancePolicy::LatestWins);
}

void HintsWindowController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HintsWindowController)
