#pragma once
// A tappable button. uiEventKey names the button for scripts and the trace (the
// headless `click` command); clickSound is the sound group played on a click by
// whoever listens to UiEvents::buttonClicked.
#include <string>

#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
    NIVALOR_COMPONENT(Button, Selectable)
public:
    std::string uiEventKey;
    std::string clickSound;
    Event<> onClick;

    // Raises UiEvents::buttonClicked, then onClick. It does not check whether a tap
    // could reach the button: a player's tap goes through ui::Tap (ui/Touch.h).
    void Click();

    static void Describe(TypeDescriber<Button>& f) {
        f.field("uiEventKey", &Button::uiEventKey);
        f.field("clickSound", &Button::clickSound);
        f.method("Click", &Button::Click);
    }
};

}  // namespace engine::ui
