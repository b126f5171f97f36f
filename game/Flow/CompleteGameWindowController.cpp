#include "Flow/CompleteGameWindowController.h"

#include "Flow/GameManager.h"
#include "Flow/GameTypes.h"
#include "Flow/TransitionManager.h"
#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"

namespace game {

void CompleteGameWindowController::Describe(engine::TypeDescriber<CompleteGameWindowController>& f) {
    f.field("window", &CompleteGameWindowController::window);
    f.field("backButton", &CompleteGameWindowController::backButton);
    f.field("rateButton", &CompleteGameWindowController::rateButton);
    f.field("sagaBanner", &CompleteGameWindowController::sagaBanner);
    f.method("ShowWindow", &CompleteGameWindowController::ShowWindow);
    f.method("CloseWindow", &CompleteGameWindowController::CloseWindow);
}

void CompleteGameWindowController::Awake() {
    engine::RegisterInstance(instance, *this, engine::InstancePolicy::LatestWins);
}

void CompleteGameWindowController::OnDestroy() { engine::ClearInstance(instance, *this); }

void CompleteGameWindowController::ShowWindow() { SetWindowShown(window.get(), "CompleteGameWindow", true); }

void CompleteGameWindowController::CloseWindow() {
    if (auto* gm = GameManager::instance.get()) gm->gameCompleted = false;
    SetWindowShown(window.get(), "CompleteGameWindow", false);
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kMenuScene, kFadeSeconds);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CompleteGameWindowController)
