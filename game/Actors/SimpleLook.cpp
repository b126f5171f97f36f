/*
 * Registers the component, whose look behaviour is inherited from LookRig.
 */
#include "Actors/SimpleLook.h"

namespace game {

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SimpleLook)
