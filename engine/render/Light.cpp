#include "engine/render/Light.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(Light)

}  // namespace engine
