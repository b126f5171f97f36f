#pragma once
// The free-space test of items that may only be let go where they fit: a box the size of the
// item swept forward from it must meet nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/Describe.h"

namespace engine {
class Collider;
class Transform;
}

namespace game {

class TestBoxCast : public engine::Component {
    NIVALOR_COMPONENT(TestBoxCast, engine::Component)
public:
    float m_MaxDistance = 0.f;
    float m_Speed = 20.f;  // scene data, not read
    bool m_HitDetect = false;
    engine::Ref<engine::Collider> m_Collider;  // its own collider
    engine::Vec3 customSize;                   // half extents of the box
    engine::LayerMask layers;
    bool showCast = false;

    static void Describe(engine::TypeDescriber<TestBoxCast>& f);
    void Awake() override;
    // With showCast, draws the cast each physics step: the start box, the end box and the
    // edges between them, in cyan.
    void FixedUpdate() override;
    // True when the swept box meets no collider of `layers` (triggers never count).
    bool CanRelease() const;

private:
    bool IsOwnPart(const engine::Transform& t) const;
};

}  // namespace game
