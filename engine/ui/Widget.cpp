/*
 * Registers the Widget component; its fields and their description are in the header.
 */
#include "engine/ui/Widget.h"

namespace engine::ui {
NIVALOR_REGISTER_COMPONENT(Widget)
}  // namespace engine::ui
