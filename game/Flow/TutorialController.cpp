#include "Flow/TutorialController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void TutorialController::Describe(engine::TypeDescriber<TutorialController>& f) {
    f.instance(&TutorialController::instance, engine::InstancePolicy::LatestWins);
}

void TutorialController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TutorialController)
