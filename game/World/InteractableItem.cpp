#include "World/InteractableItem.h"

namespace game {

void InteractableItem::Describe(engine::TypeDescriber<InteractableItem>& f) {
    f.field("canCompleteWithRV", &InteractableItem::canCompleteWithRV);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::InteractableItem)
