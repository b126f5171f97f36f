#pragma once
// Collects the scene's item holders for the catalogue's placement at level start.
#include <vector>

#include "World/ItemHolderBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class ItemHolderSceneController : public engine::Component {
    NIVALOR_COMPONENT(ItemHolderSceneController, engine::Component)
public:
    static inline engine::Ref<ItemHolderSceneController> instance;
    std::vector<engine::Ref<ItemHolderBehaviour>> itemHolders;
    // itemHolders = every active holder in the loaded scenes, each emptied.
    void Initialize();
    static void Describe(engine::TypeDescriber<ItemHolderSceneController>& f);
};

}  // namespace game
