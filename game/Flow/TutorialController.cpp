#include "Flow/TutorialController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void TutorialController::Describe(engine::TypeDescriber<TutorialController>& f) {
    (void)f;
}

void TutorialController::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void TutorialController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TutorialController)
