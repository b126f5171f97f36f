#include "World/InteractableItemsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void InteractableItemsManager::Describe(engine::TypeDescriber<InteractableItemsManager>& f) {
    f.instance(&InteractableItemsManager::instance, engine::InstancePolicy::LatestWins);
}

void InteractableItemsManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::InteractableItemsManager)
