/*
 * Registers a component that describes no fields to the engine.
 */
#include "World/TirachinasBehaviour.h"

namespace game {

void TirachinasBehaviour::Describe(engine::TypeDescriber<TirachinasBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TirachinasBehaviour)
