/*
 * Moves the level's gameplay state to Playing when play is initialised and to Ending when the
 * scene closes. The latest controller to wake is the shared instance, and a destroyed one clears
 * it only while it still holds it.
 */
#include "Flow/GamePlayController.h"

#include "Flow/AnalyticsManager.h"
#include "engine/core/Log.h"

namespace game {

void GamePlayController::Describe(engine::TypeDescriber<GamePlayController>& f) {
    f.field("gameplayState", &GamePlayController::gameplayState);
    f.field("logEnabled", &GamePlayController::logEnabled);
}

void GamePlayController::Awake() { instance = this; }

void GamePlayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamePlayController::OnInitializeGameplay() {
    gameplayState = GameplayState::Playing;
    if (logEnabled) engine::Log::Debug("Gameplay initialised");
}

void GamePlayController::OnCloseGameplayScene() { gameplayState = GameplayState::Ending; }

void GamePlayController::OnFinishTutorial() {
    // Without an analytics manager the finished tutorial goes unreported.
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnCompleteTutorial();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GamePlayController)
