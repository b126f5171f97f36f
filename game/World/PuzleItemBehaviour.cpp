#include "World/PuzleItemBehaviour.h"

namespace game {

void PuzleItemBehaviour::Describe(engine::TypeDescriber<PuzleItemBehaviour>& f) {
    f.field("itemName", &PuzleItemBehaviour::itemName);
    f.field("needsLoadingAction", &PuzleItemBehaviour::needsLoadingAction);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PuzleItemBehaviour)
