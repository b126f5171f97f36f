/*
 * Registers the abstract installer base as a component type.
 */
#include "engine/di/MonoInstaller.h"

namespace engine {
NIVALOR_REGISTER_COMPONENT(MonoInstaller)
}  // namespace engine
