#include "engine/render/Renderer.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(MeshRenderer)
NIVALOR_REGISTER_COMPONENT(SpriteRenderer)

}  // namespace engine
