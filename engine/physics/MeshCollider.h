#pragma once
// A triangle mesh given in scene data. Static or kinematic only: on a dynamic body it
// collides as its convex hull.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    NIVALOR_COMPONENT(MeshCollider, Collider)
public:
    // Vertex positions in the object's frame, metres.
    std::vector<Vec3> vertices;
    // Three indices into `vertices` per triangle; at least one triangle (scene data checked).
    std::vector<int> triangles;

    static void Describe(TypeDescriber<MeshCollider>& f);
    ColliderShape shape() const override;
};

}  // namespace engine
