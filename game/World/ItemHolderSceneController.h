#pragma once
// The scene's item start locations. It hands over the list set in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include <vector>
#include "engine/core/GameObject.h"

namespace game {

class ItemHolderSceneController : public engine::Component {
    NIVALOR_COMPONENT(ItemHolderSceneController, engine::Component)
public:
    static inline engine::Ref<ItemHolderSceneController> instance;
    std::vector<engine::Ref<engine::GameObject>> itemHolders;
    void Initialize() {}
    static void Describe(engine::TypeDescriber<ItemHolderSceneController>& f);
};

}  // namespace game
