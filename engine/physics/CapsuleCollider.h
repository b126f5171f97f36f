#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    NIVALOR_COMPONENT(CapsuleCollider, Collider)
public:
    // Metres, > 0 (scene data checked). A height below 2 × radius is a sphere.
    float radius = 0.5f;
    float height = 2.f;
    // The capsule's long axis in the object's frame: 0 X, 1 Y, 2 Z.
    int direction = 1;

    static void Describe(TypeDescriber<CapsuleCollider>& f);
    ColliderShape shape() const override;
};

}  // namespace engine
