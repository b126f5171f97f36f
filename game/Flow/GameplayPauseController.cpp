/*
 * Freezes and resumes a level by moving the time scale, the audio service and a traced state
 * machine together. OnPaused and OnExitPause mirror each other, so a step added to one needs its
 * counterpart in the other. The window is optional on both sides, while time, audio and state
 * change on every call.
 */
#include "Flow/GameplayPauseController.h"

#include <string>

#include "Flow/GameManager.h"
#include "Flow/WindowTrace.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

namespace game {

void GameplayPauseController::Describe(engine::TypeDescriber<GameplayPauseController>& f) {
    f.instance(&GameplayPauseController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &GameplayPauseController::window);
    f.field("lifeAmountText", &GameplayPauseController::lifeAmountText);
    f.method("OnContinue", &GameplayPauseController::OnContinue);
    f.method("BackToMenu", &GameplayPauseController::BackToMenu);
}

GameplayPauseController::GameplayPauseController() {
    paused.traceValue = [](PauseState s) { return engine::StateMachine<PauseState>::TracedValue(s == PauseState::Paused); };
    paused.reenterCurrent = true;  // a repeated pause or exit is traced again
}

void GameplayPauseController::OnPaused(bool showPopup) {
    if (showPopup) {
        SetWindowShown(window.get(), "PauseWindow", true);
        if (auto* label = lifeAmountText.get()) {
            auto* gm = GameManager::instance.get();
            // With no live GameManager the label reads 0 rather than keeping its earlier text.
            label->text = std::to_string(gm ? gm->currentLifes() : 0);
        }
    }
    engine::Time::setTimeScale(0.f);
    auto& audio = engine::World::Current().Service<engine::AudioService>();
    // Sounds and playlist are paused by separate calls, and each has its matching resume in
    // OnExitPause.
    audio.PauseAll();
    audio.PausePlaylist();
    paused.Request(PauseState::Paused);
}

void GameplayPauseController::OnContinue() { OnExitPause(true); }

void GameplayPauseController::OnExitPause(bool hidePopup) {
    engine::Time::setTimeScale(1.f);
    // With hidePopup false the window keeps whatever state it has, which suits a pause made with
    // showPopup false.
    if (hidePopup) SetWindowShown(window.get(), "PauseWindow", false);
    auto& audio = engine::World::Current().Service<engine::AudioService>();
    audio.ResumeAll();
    audio.ResumePlaylist();
    paused.Request(PauseState::Running);
}

void GameplayPauseController::BackToMenu() { OnExitPause(true); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameplayPauseController)
