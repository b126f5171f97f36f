#include "World/InteractableItemsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void InteractableItemsManager::Describe(engine::TypeDescriber<InteractableItemsManager>& f) {
    (void)f;
}

void InteractableItemsManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void InteractableItemsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::InteractableItemsManager)
