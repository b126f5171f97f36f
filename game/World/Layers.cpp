/*
 * Looks up a layer by name and turns a negative result into 0.
 */
#include "World/Layers.h"

#include "engine/physics/LayerMask.h"

namespace game {

int LayerNamed(std::string_view name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

}  // namespace game
