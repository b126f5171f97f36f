/*
 * Rebuilds the holder list from the current world, emptying each holder's own item list before
 * adding it, so a repeated call leaves no entries from an earlier pass.
 */
#include "World/ItemHolderSceneController.h"

#include "engine/core/World.h"

namespace game {

void ItemHolderSceneController::Describe(engine::TypeDescriber<ItemHolderSceneController>& f) {
    f.instance(&ItemHolderSceneController::instance, engine::InstancePolicy::LatestWins);
}

void ItemHolderSceneController::Initialize() {
    itemHolders.clear();
    for (auto* holder : engine::World::Current().FindAll<ItemHolderBehaviour>()) {
        holder->Initialize();
        itemHolders.emplace_back(holder);
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ItemHolderSceneController)
