/*
 * Shows and hides the game-over window and takes the player back to the menu. The click starts the
 * fade at once, while the window stays up until a delayed call hides it.
 */
#include "Flow/GameOverWindowController.h"

#include "Flow/GameTypes.h"
#include "Flow/TransitionManager.h"
#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"

namespace game {

void GameOverWindowController::Describe(engine::TypeDescriber<GameOverWindowController>& f) {
    f.instance(&GameOverWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &GameOverWindowController::window);
    f.method("ShowWindow", &GameOverWindowController::ShowWindow);
    f.method("HideWindow", &GameOverWindowController::HideWindow);
    f.method("OnBackToMenu", &GameOverWindowController::OnBackToMenu);
}

void GameOverWindowController::ShowWindow() { SetWindowShown(window.get(), "GameOverWindow", true); }

void GameOverWindowController::HideWindow() { SetWindowShown(window.get(), "GameOverWindow", false); }

void GameOverWindowController::OnBackToMenu() {
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kMenuScene, kFadeSeconds);
    // Drops a hide still waiting from an earlier click, so repeated clicks restart the delay
    // instead of queuing several hides.
    CancelInvoke("CloseWindowDelayed");
    Invoke("CloseWindowDelayed", kHideDelaySeconds, [this] { HideWindow(); });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameOverWindowController)
