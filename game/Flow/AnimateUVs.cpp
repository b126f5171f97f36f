/*
 * Recomputes the texture offset from total game time on each update, so no rounding error builds
 * up from frame to frame.
 */
#include "Flow/AnimateUVs.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

void AnimateUVs::Describe(engine::TypeDescriber<AnimateUVs>& f) {
    f.field("scrollSpeed", &AnimateUVs::scrollSpeed);
    f.field("x", &AnimateUVs::x);
    f.field("y", &AnimateUVs::y);
    f.field("riversMat", &AnimateUVs::riversMat);
    f.field("animate", &AnimateUVs::animate);
}

void AnimateUVs::Update() {
    const float t = engine::Time::time();
    offsetx = t * x;
    offsety = t * y;
    float whole = 0.f;
    // std::modf keeps the sign: time 3 with y 0.5 gives 0.5, with y -0.5 it gives -0.5.
    textureOffset = {0.f, std::modf(t * y, &whole)};
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::AnimateUVs)
