#pragma once
// A river's scrolling texture: its offset follows game time along one axis.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class AnimateUVs : public engine::Component {
    NIVALOR_COMPONENT(AnimateUVs, engine::Component)
public:
    float scrollSpeed = 0.5f;  // not read
    float x = 0.f, y = 0.f;
    engine::Ref<engine::MeshRenderer> riversMat;
    bool animate = true;  // not read
    float offsetx = 0.f, offsety = 0.f;
    // The texture offset the river is drawn with: (0, fractional part of time × y).
    engine::Vec2 textureOffset;

    static void Describe(engine::TypeDescriber<AnimateUVs>& f);
    void Update() override;
};

}  // namespace game
