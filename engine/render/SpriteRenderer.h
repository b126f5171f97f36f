#pragma once
// Flat sprites in the 3-D world, and masks that cut them.
//
// A SpriteRenderer draws its sprite (a PNG under the assets folder; empty: a flat
// colour) on a `size` rectangle in its object's XY plane, centred on the object and
// scaled by its Transform, unlit, multiplied by `color`, after the meshes and hidden by
// them where they are nearer. Sprites draw in `sortingOrder` (higher on top), then in
// scene order.
//
// A SpriteMask is a `size` rectangle in its object's XY plane. A sprite whose
// maskInteraction is VisibleInsideMask shows only where it lies inside some active mask
// (seen along the mask's Z axis), VisibleOutsideMask only where it lies outside every
// mask; None ignores masks. Up to kMaxSpriteMasks masks count, the first found.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
NIVALOR_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

inline constexpr int kMaxSpriteMasks = 8;

class SpriteRenderer : public Component {
    NIVALOR_COMPONENT(SpriteRenderer, engine::Component)
public:
    AssetRef sprite;
    Color color;
    Vec2 size{1.f, 1.f};  // metres
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    static void Describe(TypeDescriber<SpriteRenderer>& f) {
        f.field("sprite", &SpriteRenderer::sprite);
        f.field("color", &SpriteRenderer::color);
        f.field("size", &SpriteRenderer::size);
        f.field("sortingOrder", &SpriteRenderer::sortingOrder);
        f.field("maskInteraction", &SpriteRenderer::maskInteraction);
    }
};

class SpriteMask : public Component {
    NIVALOR_COMPONENT(SpriteMask, engine::Component)
public:
    Vec2 size{1.f, 1.f};  // metres

    static void Describe(TypeDescriber<SpriteMask>& f) { f.field("size", &SpriteMask::size); }
};

}  // namespace engine
