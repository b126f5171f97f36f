/*
 * Covers a fraction of the remaining way to the target on each physics step: a step of 0.02 s
 * gives 0.02 × 30 = 0.6. Clamp01 caps it at 1, and without a target the camera stays put.
 */
#include "Actors/CamFollowMotorbike.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void CamFollowMotorbike::FixedUpdate() {
    auto* t = target.get();
    if (!t) return;
    const float step = engine::Time::fixedDeltaTime() * kFollow;
    auto& self = transform();
    self.setPosition(engine::Vec3::Lerp(self.position(), t->position(), engine::Clamp01(step)));
    self.setRotation(engine::Quat::Slerp(self.rotation(), t->rotation(), engine::Clamp01(step)));
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CamFollowMotorbike)
