#pragma once
// Base of the level controllers: the hub through which the player, the antagonist and
// the world report to the level. This first form holds the gameplay state and the
// life-cycle entry points the game manager calls; the level scripts extend it.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "Flow/GameTypes.h"

namespace game {

class GamePlayController : public engine::Component {
    NIVALOR_COMPONENT(GamePlayController, engine::Component)
public:
    static inline engine::Ref<GamePlayController> instance;
    GameplayState gameplayState = GameplayState::Starting;
    bool logEnabled = false;

    static void Describe(engine::TypeDescriber<GamePlayController>& f);
    void Awake() override;
    void OnDestroy() override;

    virtual void OnInitializeGameplay();
    virtual void OnCloseGameplayScene();
    virtual void OnStartTutorial() {}
    virtual void OnFinishTutorial();
    virtual void OnFinishSceneTutorial() {}
};

}  // namespace game
