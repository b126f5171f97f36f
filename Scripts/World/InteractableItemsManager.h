#pragma once
// The item catalogue. This first form only takes the reset of the run.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class InteractableItemsManager : public engine::Component {
    NIVALOR_COMPONENT(InteractableItemsManager, engine::Component)
public:
    static inline engine::Ref<InteractableItemsManager> instance;
    static void Describe(engine::TypeDescriber<InteractableItemsManager>& f);
    void Awake() override;
    void OnDestroy() override;
    void ResetData() {}
};

}  // namespace game
