/*
 * The new state is stored before onValueChanged is raised, so a listener that reads isOn already
 * sees it.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Toggle)

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

}  // namespace engine::ui
