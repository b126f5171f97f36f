#pragma once
// An on/off switch. onValueChanged is raised only when isOn actually changes.
#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable {
    NIVALOR_COMPONENT(Toggle, Selectable)
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    static void Describe(TypeDescriber<Toggle>& f) {
        f.field("isOn", &Toggle::isOn_);
        f.method("SetIsOn", &Toggle::SetIsOn);
    }

private:
    bool isOn_ = false;
};

}  // namespace engine::ui
