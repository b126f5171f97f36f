/*
 * Keeps the list of items lying under one holder: placing an item appends it, and taking it away
 * removes it.
 */
#include "World/ItemHolderBehaviour.h"

#include <algorithm>

#include "World/PuzleItemBehaviour.h"
#include "engine/core/Log.h"

namespace game {

void ItemHolderBehaviour::Describe(engine::TypeDescriber<ItemHolderBehaviour>& f) {
    f.field("ID", &ItemHolderBehaviour::ID);
}

void ItemHolderBehaviour::OnSetItemLocation(PuzleItemBehaviour& item) { puzleItems.emplace_back(&item); }

// Matches by object address and erases a single entry; an item that isn't listed only logs a
// warning and leaves the list as it was.
void ItemHolderBehaviour::OnTakeItemFromLocation(PuzleItemBehaviour& item) {
    auto it = std::find_if(puzleItems.begin(), puzleItems.end(), [&](const auto& r) { return r.get() == &item; });
    if (it == puzleItems.end()) {
        engine::Log::Warning("El item se supone que estaba en este holder, pero no se ha encontrado...");
        return;
    }
    puzleItems.erase(it);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::ItemHolderBehaviour)
