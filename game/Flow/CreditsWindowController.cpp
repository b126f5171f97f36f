/*
 * Opens and closes the credits window by passing it to SetWindowShown under the name
 * "CreditsWindow". The two methods are registered by name in Describe, so renaming one means
 * changing its string and whatever refers to it.
 */
#include "Flow/CreditsWindowController.h"

#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"

namespace game {

void CreditsWindowController::Describe(engine::TypeDescriber<CreditsWindowController>& f) {
    f.instance(&CreditsWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &CreditsWindowController::window);
    f.method("ShowWindow", &CreditsWindowController::ShowWindow);
    f.method("CloseWindow", &CreditsWindowController::CloseWindow);
}

void CreditsWindowController::ShowWindow() { SetWindowShown(window.get(), "CreditsWindow", true); }

void CreditsWindowController::CloseWindow() { SetWindowShown(window.get(), "CreditsWindow", false); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CreditsWindowController)
