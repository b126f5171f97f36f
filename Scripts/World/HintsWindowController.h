#pragma once
// The hints window. This first form only takes the reset of the run.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class HintsWindowController : public engine::Component {
    NIVALOR_COMPONENT(HintsWindowController, engine::Component)
public:
    static inline engine::Ref<HintsWindowController> instance;
    static void Describe(engine::TypeDescriber<HintsWindowController>& f);
    void Awake() override;
    void OnDestroy() override;
    void ResetData() {}
};

}  // namespace game
