#pragma once
// Draws its object as one of the built-in shapes, in a flat colour or with a small
// texture. The shape is a unit shape scaled by the object's Transform:
//   Box       1 × 1 × 1 cube centred on the object
//   Sphere    diameter 1
//   Capsule   height 2, diameter 1, along Y
//   Cylinder  height 2, diameter 1, along Y
//   Plane     10 × 10 on the XZ plane, facing +Y
// The texture is a PNG under the assets folder, tiled once over each face and
// multiplied by the colour; a missing or unreadable one draws the colour alone (logged
// once). Objects with the same shape, colour and texture share one draw call.
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };
NIVALOR_ENUM(MeshShape, Box, Sphere, Capsule, Cylinder, Plane)

class MeshRenderer : public Component {
    NIVALOR_COMPONENT(MeshRenderer, engine::Component)
public:
    MeshShape shape = MeshShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1.f};
    AssetRef texture;  // empty: flat colour

    static void Describe(TypeDescriber<MeshRenderer>& f) {
        f.field("shape", &MeshRenderer::shape);
        f.field("color", &MeshRenderer::color);
        f.field("texture", &MeshRenderer::texture);
    }
};

}  // namespace engine
