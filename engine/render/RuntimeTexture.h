#pragma once
// A texture made while the game runs (a downloaded image), held beside the object's
// renderer. It replaces the renderer's texture asset for the object it sits on.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine {

// Decoded RGBA pixels, row by row from the top.
struct Texture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

class RuntimeTexture : public Component {
    NIVALOR_COMPONENT(RuntimeTexture, engine::Component)
public:
    std::shared_ptr<const Texture> texture;
    static void Describe(TypeDescriber<RuntimeTexture>&) {}
};

}  // namespace engine
