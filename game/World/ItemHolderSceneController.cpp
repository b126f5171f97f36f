#include "World/ItemHolderSceneController.h"

namespace game {

void ItemHolderSceneController::Describe(engine::TypeDescriber<ItemHolderSceneController>& f) {
    f.instance(&ItemHolderSceneController::instance, engine::InstancePolicy::LatestWins);
    f.field("itemHolders", &ItemHolderSceneController::itemHolders);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ItemHolderSceneController)
