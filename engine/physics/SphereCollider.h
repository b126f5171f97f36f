#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    NIVALOR_COMPONENT(SphereCollider, Collider)
public:
    // Metres, > 0 (scene data checked); scaled by the largest axis of the world scale.
    float radius = 0.5f;

    static void Describe(TypeDescriber<SphereCollider>& f);
    ColliderShape shape() const override;
};

}  // namespace engine
