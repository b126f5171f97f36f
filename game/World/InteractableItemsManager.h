#pragma once
// The item catalogue. It takes the reset of the run.
#include "engine/core/Component.h"
#include <vector>

#include "Flow/GameTypes.h"
#include "World/PuzleItemName.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class PuzleItemBehaviour;

class InteractableItemsManager : public engine::Component {
    NIVALOR_COMPONENT(InteractableItemsManager, engine::Component)
public:
    static inline engine::Ref<InteractableItemsManager> instance;
    static void Describe(engine::TypeDescriber<InteractableItemsManager>& f);
    void Awake() override;
    void ResetData() {}
    // Placeholders of the catalogue's scene cycle and lookup (null: no such item).
    void Initialize(GameScene, const std::vector<engine::Ref<engine::GameObject>>& /*itemHolders*/, bool /*newRun*/) {}
    void FinishGameplayScene() {}
    void OnGameplaySceneClosed() {}
    PuzleItemBehaviour* GetPuzleItem(PuzleItemName) const { return nullptr; }
};

}  // namespace game
