#pragma once
// A camera that trails the motorbike: every physics step it moves and turns toward its
// target by step time × 30.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class CamFollowMotorbike : public engine::Component {
    NIVALOR_COMPONENT(CamFollowMotorbike, engine::Component)
public:
    static constexpr float kFollow = 30.f;
    engine::TransformRef target;
    static void Describe(engine::TypeDescriber<CamFollowMotorbike>& f) { f.field("target", &CamFollowMotorbike::target); }
    void FixedUpdate() override;
};

}  // namespace game
