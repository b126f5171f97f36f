#pragma once
// A place items can be put under (a shelf, a box, the inside of a drawer): start locations
// that name its ID are local to it, so the items move with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class PuzleItemBehaviour;

class ItemHolderBehaviour : public engine::Component {
    NIVALOR_COMPONENT(ItemHolderBehaviour, engine::Component)
public:
    int ID = 0;
    std::vector<engine::Ref<PuzleItemBehaviour>> puzleItems;  // placed under it in this visit

    static void Describe(engine::TypeDescriber<ItemHolderBehaviour>& f);
    void Initialize() { puzleItems.clear(); }
    void OnSetItemLocation(PuzleItemBehaviour& item);
    void OnTakeItemFromLocation(PuzleItemBehaviour& item);
};

}  // namespace game
