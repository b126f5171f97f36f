#include "World/HintsWindowController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void HintsWindowController::Describe(engine::TypeDescriber<HintsWindowController>& f) {
    (void)f;
}

void HintsWindowController::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void HintsWindowController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HintsWindowController)
