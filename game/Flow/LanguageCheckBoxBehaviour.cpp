/*
 * Gives the language boxes one shared pair of colours, read from the live LanguageWindowController
 * at each refresh.
 */
#include "Flow/LanguageCheckBoxBehaviour.h"

#include "Flow/LanguageWindowController.h"
#include "engine/ui/Image.h"

namespace game {

void LanguageCheckBoxBehaviour::Describe(engine::TypeDescriber<LanguageCheckBoxBehaviour>& f) { (void)f; }

void LanguageCheckBoxBehaviour::UpdateGraphics() {
    auto* image = GetComponent<engine::ui::Image>();
    auto* window = LanguageWindowController::instance.get();
    // Without an image or a live window the box keeps its present colour.
    if (image && window) image->color = isEnabled ? window->selectedColor : window->unselectedColor;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LanguageCheckBoxBehaviour)
