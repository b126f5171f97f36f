#pragma once
// Scene renderers as game logic sees them: a mesh renderer (a mesh asset and its
// material) and a sprite renderer (a sprite and how it meets sprite masks). Drawing is
// the render front end's business; materials keep named float and colour properties,
// a main texture and its offset.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace engine {

// Decoded RGBA pixels, row by row from the top.
struct Texture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct Material {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::shared_ptr<const Texture> mainTexture;
    AssetRef mainTextureAsset;  // set in scene data; a downloaded texture replaces it
    Vec2 mainTextureOffset;
    static void Describe(RecordDescriber<Material>& f) {
        f.field("mainTexture", &Material::mainTextureAsset);
        f.field("mainTextureOffset", &Material::mainTextureOffset);
    }
};

class MeshRenderer : public Component {
    NIVALOR_COMPONENT(MeshRenderer, engine::Component)
public:
    AssetRef mesh;
    Material material;
    static void Describe(TypeDescriber<MeshRenderer>& f) {
        f.field("mesh", &MeshRenderer::mesh);
        f.field("material", &MeshRenderer::material);
    }
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
NIVALOR_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

class SpriteRenderer : public Component {
    NIVALOR_COMPONENT(SpriteRenderer, engine::Component)
public:
    AssetRef sprite;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    static void Describe(TypeDescriber<SpriteRenderer>& f) {
        f.field("sprite", &SpriteRenderer::sprite);
        f.field("maskInteraction", &SpriteRenderer::maskInteraction);
    }
};

}  // namespace engine
