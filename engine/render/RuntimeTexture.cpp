/*
 * Registers the RuntimeTexture component; the class itself is in its header.
 */
#include "engine/render/RuntimeTexture.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(RuntimeTexture)

}  // namespace engine
