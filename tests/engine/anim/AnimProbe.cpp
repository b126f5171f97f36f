/*
 * Registers AnimProbe as a component, in one translation unit only.
 */
#include "AnimProbe.h"

namespace animtest {
NIVALOR_REGISTER_COMPONENT(AnimProbe)
}
