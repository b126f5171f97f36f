#include "Flow/GameplayPauseController.h"

#include <string>

#include "Flow/GameManager.h"
#include "Flow/WindowTrace.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Label.h"

namespace game {

void GameplayPauseController::Describe(engine::TypeDescriber<GameplayPauseController>& f) {
    f.field("window", &GameplayPauseController::window);
    f.field("lifeAmountText", &GameplayPauseController::lifeAmountText);
    f.method("OnContinue", &GameplayPauseController::OnContinue);
    f.method("BackToMenu", &GameplayPauseController::BackToMenu);
}

void GameplayPauseController::Awake() { instance = this; }

void GameplayPauseController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameplayPauseController::OnPaused(bool showPopup) {
    paused = true;
    if (showPopup) {
        SetWindowShown(window.get(), "pause", true);
        if (auto* label = lifeAmountText.get()) {
            auto* gm = GameManager::instance.get();
            label->text = std::to_string(gm ? gm->currentLifes() : 0);
        }
    }
    engine::Time::setTimeScale(0.f);
    engine::World::Current().Service<engine::AudioService>().PauseAll();
    TracePaused();
}

void GameplayPauseController::TracePaused() const {
    engine::World::Current().Service<engine::Trace>().Emit(
        "state", {{"component", "GameplayPauseController"}, {"field", "paused"}, {"value", paused}});
}

void GameplayPauseController::OnContinue() { OnExitPause(true); }

void GameplayPauseController::OnExitPause(bool hidePopup) {
    engine::Time::setTimeScale(1.f);
    paused = false;
    if (hidePopup)
        SetWindowShown(window.get(), "pause", false);
    engine::World::Current().Service<engine::AudioService>().ResumeAll();
    TracePaused();
}

void GameplayPauseController::BackToMenu() { OnExitPause(true); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameplayPauseController)
