/*
 * Registers the latch component; its behaviour is all inline in the header.
 */
#include "World/PestilloBehaviour.h"

NIVALOR_REGISTER_COMPONENT(game::PestilloBehaviour)
