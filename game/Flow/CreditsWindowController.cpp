#include "Flow/CreditsWindowController.h"

#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"

namespace game {

void CreditsWindowController::Describe(engine::TypeDescriber<CreditsWindowController>& f) {
    f.field("window", &CreditsWindowController::window);
    f.method("ShowWindow", &CreditsWindowController::ShowWindow);
    f.method("CloseWindow", &CreditsWindowController::CloseWindow);
}

void CreditsWindowController::Awake() { engine::RegisterInstance(instance, *this, engine::InstancePolicy::LatestWins); }

void CreditsWindowController::OnDestroy() { engine::ClearInstance(instance, *this); }

void CreditsWindowController::ShowWindow() { SetWindowShown(window.get(), "CreditsWindow", true); }

void CreditsWindowController::CloseWindow() { SetWindowShown(window.get(), "CreditsWindow", false); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CreditsWindowController)
