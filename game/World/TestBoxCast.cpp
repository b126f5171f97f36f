/*
 * Tests whether an item has room to be let go by sweeping a box forward from its position.
 * CanRelease runs the test on demand and ignores the item's own colliders, while FixedUpdate only
 * draws the same sweep from the same fields and has no effect on the answer. Awake finds the
 * collider on the object when none was assigned.
 */
#include "World/TestBoxCast.h"

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

void TestBoxCast::Describe(engine::TypeDescriber<TestBoxCast>& f) {
    f.field("m_MaxDistance", &TestBoxCast::m_MaxDistance);
    f.field("m_Speed", &TestBoxCast::m_Speed);
    f.field("customSize", &TestBoxCast::customSize);
    f.field("layers", &TestBoxCast::layers);
    f.field("showCast", &TestBoxCast::showCast);
}

void TestBoxCast::Awake() {
    if (!m_Collider) m_Collider = gameObject().GetComponent<engine::Collider>();
}

bool TestBoxCast::IsOwnPart(const engine::Transform& t) const {
    // The walk starts at the transform itself and climbs to the root, so the item's own object
    // counts as well as children at any depth.
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &transform()) return true;
    return false;
}

void TestBoxCast::FixedUpdate() {
    if (!showCast) return;
    constexpr engine::Color kCyan{0.f, 1.f, 1.f, 1.f};
    auto& lines = engine::World::Current().Service<engine::DebugLines>();
    const engine::Vec3 start = transform().position();
    const engine::Vec3 end = start + transform().forward() * m_MaxDistance;
    const engine::Quat q = transform().rotation();
    lines.AddBox(start, customSize, q, kCyan);
    lines.AddBox(end, customSize, q, kCyan);
    const auto from = engine::DebugLines::Corners(start, customSize, q);
    const auto to = engine::DebugLines::Corners(end, customSize, q);
    // Both corner lists come from the same call with the same size and rotation, so equal indices
    // join matching corners.
    for (size_t i = 0; i < from.size(); ++i) lines.Add(from[i], to[i], kCyan);
}

bool TestBoxCast::CanRelease() const {
    engine::BoxCastQuery query;
    query.center = transform().position();
    // These are half extents: a customSize of 0.5 on each axis sweeps a box 1 wide.
    query.halfExtents = customSize;
    query.orientation = transform().rotation();
    query.direction = transform().forward();
    query.maxDistance = m_MaxDistance;
    query.layerMask = layers;
    bool free = true;
    for (const auto& hit : engine::Physics::BoxCastAll(query)) {
        // The cast starts inside the item itself: its own colliders are not in the way.
        if (hit.collider == m_Collider.get() || IsOwnPart(hit.collider->transform())) continue;
        engine::Log::Debug("Hit : " + hit.collider->gameObject().name());
        // The loop goes on after a blocking hit, so the log names each obstacle and not just one.
        free = false;
    }
    return free;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TestBoxCast)
