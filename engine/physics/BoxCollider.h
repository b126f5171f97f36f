#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    NIVALOR_COMPONENT(BoxCollider, Collider)
public:
    // Full edge lengths in the object's frame, metres; each must be > 0 (scene data checked).
    Vec3 size{1, 1, 1};

    static void Describe(TypeDescriber<BoxCollider>& f);
    ColliderShape shape() const override;
};

}  // namespace engine
