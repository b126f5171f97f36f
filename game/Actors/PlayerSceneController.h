#pragma once
// Puts the player at the level's start point when the level begins and prepares him for
// leaving it. The van's arrival point of the other levels belongs to the van; here every
// level starts the player at its own start point.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class PlayerController;

class PlayerSceneController : public engine::Component {
    NIVALOR_COMPONENT(PlayerSceneController, engine::Component)
public:
    static inline engine::Ref<PlayerSceneController> instance;
    static constexpr float kUpdateControllerDelay = 0.1f;

    engine::TransformRef startPosition;
    engine::Ref<PlayerController> controller;

    void StartPlayerInNewScene();
    void UpdateController();
    void PreparePlayerForChangeScene();
    static void Describe(engine::TypeDescriber<PlayerSceneController>& f);
};

}  // namespace game
