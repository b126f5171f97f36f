#pragma once
// The interaction ray. It holds the current target.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "World/InteractableItem.h"

namespace game {

class PlayerInteraction : public engine::Component {
    NIVALOR_COMPONENT(PlayerInteraction, engine::Component)
public:
    static inline engine::Ref<PlayerInteraction> instance;
    bool hasInteraction = false;
    engine::Ref<InteractableItem> currentInteraction;
    static void Describe(engine::TypeDescriber<PlayerInteraction>& f);
};

}  // namespace game
