#pragma once
// Places the player in a level. It takes the calls of the level cycle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class PlayerSceneController : public engine::Component {
    NIVALOR_COMPONENT(PlayerSceneController, engine::Component)
public:
    static inline engine::Ref<PlayerSceneController> instance;
    void StartPlayerInNewScene() {}
    void PreparePlayerForChangeScene() {}
    static void Describe(engine::TypeDescriber<PlayerSceneController>& f);
};

}  // namespace game
