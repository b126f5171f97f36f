/*
 * Registers the MeshRenderer component with the engine through a macro.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
