#pragma once
// Places the antagonist in a level. It takes the calls of the level cycle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class RodSceneController : public engine::Component {
    NIVALOR_COMPONENT(RodSceneController, engine::Component)
public:
    static inline engine::Ref<RodSceneController> instance;
    void StartRodInNewScene() {}
    void PrepareRodForChangeScene() {}
    static void Describe(engine::TypeDescriber<RodSceneController>& f);
};

}  // namespace game
