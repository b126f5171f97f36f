/*
 * Shows and hides the end-of-game window through the shared SetWindowShown helper and, on closing,
 * leads back to the menu. The game manager and the transition manager are each optional: without
 * the first no flag is cleared, without the second no fade starts.
 */
#include "Flow/CompleteGameWindowController.h"

#include "Flow/GameManager.h"
#include "Flow/GameTypes.h"
#include "Flow/TransitionManager.h"
#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"

namespace game {

void CompleteGameWindowController::Describe(engine::TypeDescriber<CompleteGameWindowController>& f) {
    f.instance(&CompleteGameWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &CompleteGameWindowController::window);
    f.field("backButton", &CompleteGameWindowController::backButton);
    f.field("rateButton", &CompleteGameWindowController::rateButton);
    f.field("sagaBanner", &CompleteGameWindowController::sagaBanner);
    f.method("ShowWindow", &CompleteGameWindowController::ShowWindow);
    f.method("CloseWindow", &CompleteGameWindowController::CloseWindow);
}

void CompleteGameWindowController::ShowWindow() { SetWindowShown(window.get(), "CompleteGameWindow", true); }

void CompleteGameWindowController::CloseWindow() {
    // The flag is cleared before the fade to the menu begins, so the menu scene does not load with
    // the finished run still marked as completed.
    if (auto* gm = GameManager::instance.get()) gm->gameCompleted = false;
    SetWindowShown(window.get(), "CompleteGameWindow", false);
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kMenuScene, kFadeSeconds);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CompleteGameWindowController)
