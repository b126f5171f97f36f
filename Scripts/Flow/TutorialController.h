#pragma once
// The first run's guided steps. This first form only takes the reset of the run.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class TutorialController : public engine::Component {
    NIVALOR_COMPONENT(TutorialController, engine::Component)
public:
    static inline engine::Ref<TutorialController> instance;
    static void Describe(engine::TypeDescriber<TutorialController>& f);
    void Awake() override;
    void OnDestroy() override;
    void ResetData() {}
};

}  // namespace game
