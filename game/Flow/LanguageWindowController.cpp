/*
 * Opens and closes the language window through SetWindowShown, and holds the two colours that
 * LanguageCheckBoxBehaviour reads through the shared instance.
 */
#include "Flow/LanguageWindowController.h"

#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"

namespace game {

void LanguageWindowController::Describe(engine::TypeDescriber<LanguageWindowController>& f) {
    // The boxes find their colours through this instance, so they follow whichever controller
    // holds it.
    f.instance(&LanguageWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &LanguageWindowController::window);
    f.field("selectedColor", &LanguageWindowController::selectedColor);
    f.field("unselectedColor", &LanguageWindowController::unselectedColor);
    f.method("ShowWindow", &LanguageWindowController::ShowWindow);
    f.method("CloseWindow", &LanguageWindowController::CloseWindow);
}

// Showing and closing pass the same window name, which must stay identical in both.
void LanguageWindowController::ShowWindow() { SetWindowShown(window.get(), "LanguageWindow", true); }

void LanguageWindowController::CloseWindow() { SetWindowShown(window.get(), "LanguageWindow", false); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LanguageWindowController)
