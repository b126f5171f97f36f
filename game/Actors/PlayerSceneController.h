#pragma once
// Puts the player at the level's start point when the level begins, and prepares him
// for leaving it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerController;
class WayPointsZoneBehaviour;

class PlayerSceneController : public engine::Component {
    NIVALOR_COMPONENT(PlayerSceneController, engine::Component)
public:
    static inline engine::Ref<PlayerSceneController> instance;
    engine::Ref<engine::GameObject> startPosition;
    engine::Ref<PlayerController> controller;
    engine::Ref<WayPointsZoneBehaviour> startZone;

    static void Describe(engine::TypeDescriber<PlayerSceneController>& f);
    void StartPlayerInNewScene();
    void UpdateController();
    void PreparePlayerForChangeScene();
};

}  // namespace game
