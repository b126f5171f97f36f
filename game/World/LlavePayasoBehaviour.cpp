#include "World/LlavePayasoBehaviour.h"

#include "World/PuzlesManager.h"

namespace game {

void LlavePayasoBehaviour::OnTakeItem() {
    auto* record = data();
    auto* puzles = PuzlesManager::instance.get();
    if ((record && record->isDirty) || (puzles && puzles->IsCompleted(PuzleName::CONSEGUIR_LLAVE_PAYASO))) {
        PuzleItemBehaviour::OnTakeItem();
        return;
    }
    // The homeless man keeps hold of it: his reaction is his puzzle prop's.
    interactionAvailable = false;
    Invoke("EnableInteractionAvailable", kRefusedSeconds, [this] { EnableInteractionAvailable(); });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LlavePayasoBehaviour)
