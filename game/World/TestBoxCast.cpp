#include "World/TestBoxCast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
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
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &transform()) return true;
    return false;
}

bool TestBoxCast::CanRelease() const {
    engine::BoxCastQuery query;
    query.center = transform().position();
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
        free = false;
    }
    return free;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TestBoxCast)
