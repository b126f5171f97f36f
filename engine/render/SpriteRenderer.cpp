/*
 * Registers the sprite and mask component types with the engine.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(SpriteRenderer)
NIVALOR_REGISTER_COMPONENT(SpriteMask)

}  // namespace engine
