#pragma once
// Outlines the image on its object while enabled: the material's "_Outline" width and
// "_OutlineColor" are written when it is enabled and every frame, and the width is set
// back to 0 when it is disabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace game {

class SpriteOutlineBehaviour : public engine::Component {
    NIVALOR_COMPONENT(SpriteOutlineBehaviour, engine::Component)
public:
    static constexpr float kOutlineWidth = 3.f;
    engine::Color colour{1.f, 1.f, 1.f, 1.f};

    static void Describe(engine::TypeDescriber<SpriteOutlineBehaviour>& f);
    void OnEnable() override { UpdateOutline(true); }
    void Update() override { UpdateOutline(true); }
    void OnDisable() override { UpdateOutline(false); }
    void UpdateOutline(bool on);
};

}  // namespace game
