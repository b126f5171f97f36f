#pragma once
// Base of the shapes the physics scene knows: box, sphere, capsule, mesh, and the
// character controller's capsule. A collider takes part while it is enabled on an
// active object; disabling it or deactivating its object takes it out at once, silently
// (no trigger exit). Its pose is its Transform's world pose plus `center` in the
// object's frame; its size is scaled by the Transform's world scale, read when the
// collider is enabled or ShapeChanged() is called.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor; without
// one it is static. Its object's tag names it in callbacks, its object's layer is read
// at every step and query (so moving an object to another layer takes effect at once).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeDescriber;
class Rigidbody;

// What a collider's shape is, in its object's unscaled frame.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};          // Box: full edge lengths
    float radius = 0.5f;         // Sphere, Capsule
    float height = 2.f;          // Capsule: full height including both caps
    int axis = 1;                // Capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vec3>* vertices = nullptr;  // Mesh
    const std::vector<int>* triangles = nullptr;  // Mesh: three vertex indices per triangle
};

class Collider : public Component {
    NIVALOR_COMPONENT(Collider, Component)
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
    bool isTrigger = false;
    // Offset of the shape's centre from the object's origin, in the object's frame, metres.
    Vec3 center;

    static void Describe(TypeDescriber<Collider>& f);

    virtual ColliderShape shape() const = 0;

    // The Rigidbody this collider moves with (its object's or an ancestor's), or null.
    Rigidbody* attachedRigidbody() const;
    // Re-reads the shape fields and the world scale (call after changing them).
    void ShapeChanged();
    // Switches trigger mode at once (a plain write of isTrigger takes effect at the next
    // ShapeChanged or re-enable).
    void SetTrigger(bool trigger);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the physics scene, -1 while out of it
};

}  // namespace engine
