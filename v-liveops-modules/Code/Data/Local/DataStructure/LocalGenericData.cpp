/*
 * Registers the four concrete component classes with the engine; their behaviour is all inline in
 * the header.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalGenericData.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalGenericFloatData)
NIVALOR_REGISTER_COMPONENT(LocalGenericIntData)
NIVALOR_REGISTER_COMPONENT(LocalGenericStringData)
NIVALOR_REGISTER_COMPONENT(LocalGenericLongData)

}  // namespace liveops
