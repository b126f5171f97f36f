/*
 * Registers the Label component, whose members are all defined in its header.
 */
#include "engine/ui/Label.h"

namespace engine::ui {
NIVALOR_REGISTER_COMPONENT(Label)
}  // namespace engine::ui
