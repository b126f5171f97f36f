#pragma once
// Base of the widgets a player can tap or drag: buttons, sliders, toggles. Whether a
// tap would reach one right now is decided by ui::CanTap (ui/Touch.h).
#include "engine/ui/Widget.h"

namespace engine::ui {

class Selectable : public Widget {
    NIVALOR_COMPONENT(Selectable, Widget)
public:
    bool interactable = true;

    static void Describe(TypeDescriber<Selectable>& f) { f.field("interactable", &Selectable::interactable); }
};

}  // namespace engine::ui
