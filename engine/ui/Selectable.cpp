/*
 * Registers the Selectable component, whose members are defined in its header.
 */
#include "engine/ui/Selectable.h"

namespace engine::ui {
NIVALOR_REGISTER_COMPONENT(Selectable)
}  // namespace engine::ui
