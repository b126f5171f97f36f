#pragma once
// The item catalogue: text records of the fixed interactables, records of the carriable
// items, one instance of every carriable item for the whole process (parked under the
// catalogue between visits), and the placement of items at each level start.
#include <string>
#include <vector>

#include "Flow/GameTypes.h"
#include "World/InteractableItem.h"
#include "World/PuzleItemData.h"
#include "World/PuzleItemName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PuzleItemBehaviour;
class ItemHolderBehaviour;

class InteractableItemsManager : public engine::Component {
    NIVALOR_COMPONENT(InteractableItemsManager, engine::Component)
public:
    static inline engine::Ref<InteractableItemsManager> instance;
    static constexpr const char* goldenFishUnlockedKey = "goldenfish";

    std::vector<PuzleItemData> puzleItems;
    engine::AssetRef defaultInteractSprite;
    std::vector<InteractableItemData> interactableItems;
    std::vector<engine::Ref<PuzleItemBehaviour>> puzleItemInstances;
    bool goldenFishUnlocked = false;

    static void Describe(engine::TypeDescriber<InteractableItemsManager>& f);
    void Awake() override;
    void Start() override;

    PuzleItemData* GetPuzleItemData(PuzleItemName name);
    const InteractableItemData* GetInteractableItemData(InteractableItemName name) const;
    PuzleItemBehaviour* GetPuzleItem(PuzleItemName name) const;
    std::string GetCustomNameByKey(PuzleItemName name);

    // Makes one inactive instance of every record with a template (the first frame).
    void CreateItems();
    // Placement at level start; `firstTime` draws every start location anew from the run's
    // "items" stream. The placement uses the active scene; `scene` is not read.
    void Initialize(GameScene scene, const std::vector<engine::Ref<ItemHolderBehaviour>>& holders, bool firstTime);
    // Remembers where the moved items lie before the level is left.
    void FinishGameplayScene();
    void OnGameplaySceneClosed();
    // Back at the menu: every record and instance as at the start of a run.
    void ResetData();
    void OnUseItem(PuzleItemBehaviour& item) { (void)item; }
    static void SetLayer(int layer, engine::Transform& root);

private:
    // Logs every record of the level `current` that has neither a template nor an item
    // object in the loaded scenes: such an item would never appear.
    void ReportRecordsWithoutItem(GameScene current) const;
    bool created_ = false;
    void UpdateItemPosition(PuzleItemBehaviour& item, PuzleItemData& record, ItemHolderBehaviour* holder);
};

}  // namespace game
