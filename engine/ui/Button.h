#pragma once
// A tappable button. uiEventKey names the button for scripts and the trace (the
// headless `click` command). A button bound to the game's UI dispatcher takes its key
// from that binding when it wakes; scene data sets it only on buttons without one.
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A method called by name on a click, set in scene data (target component + method).
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    static void Describe(RecordDescriber<PersistentCall>& f) {
        f.field("target", &PersistentCall::target);
        f.field("method", &PersistentCall::method);
    }
};

class Button : public Selectable {
    NIVALOR_COMPONENT(Button, Selectable)
public:
    std::string uiEventKey;
    Event<> onClick;
    std::vector<PersistentCall> onClickCalls;

    // Raises UiEvents::buttonClicked, then onClick, then calls onClickCalls in order
    // (a call whose target is gone or has no such method is logged and skipped). It does not check whether a tap
    // could reach the button: a player's tap goes through ui::Tap (ui/Touch.h).
    void Click();

    static void Describe(TypeDescriber<Button>& f) {
        f.field("uiEventKey", &Button::uiEventKey);
        f.field("onClickCalls", &Button::onClickCalls);
        f.method("Click", &Button::Click);
    }
};

}  // namespace engine::ui
