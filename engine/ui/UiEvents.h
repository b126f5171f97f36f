#pragma once
// World service through which the widgets announce what the player did, for the
// modules that react to any widget (click sounds, the trace) without the widgets
// knowing them. Get it with World::Current().Service<ui::UiEvents>().
#include "engine/event/Event.h"

namespace engine::ui {

class Button;

struct UiEvents {
    // Raised by Button::Click before the button's own onClick listeners.
    Event<Button&> buttonClicked;
};

}  // namespace engine::ui
