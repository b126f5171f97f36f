/*
 * Turns pointer drags into a bounded displacement of the knob. Start records the rest position,
 * OnDrag measures from it rather than from the knob's last place, and OnPointerUp restores it, so
 * rounding does not build up during a drag.
 */
#include "Flow/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace game {

void Joystick::Describe(engine::TypeDescriber<Joystick>& f) {
    f.instance(&Joystick::instance, engine::InstancePolicy::LatestWins);
    f.field("MovementRange", &Joystick::MovementRange);
    f.field("axesToUse", &Joystick::axesToUse);
    f.field("extraSpeed", &Joystick::extraSpeed);
    f.field("isMoving", &Joystick::isMoving);
    f.method("Reset", &Joystick::Reset);
}

void Joystick::Start() { startPos_ = transform().position(); }

// With start x 200 and range 100, a pointer at x 350.7 gives 150.7, cut to 150 and limited to 100;
// one at x 157.4 gives -42.6, cut to -42.
engine::Vec3 Joystick::KnobOffset(engine::Vec3 start, engine::Vec2 position, int range) {
    // A negative range from scene data would invert the limits; read it as no travel.
    const float r = static_cast<float>(std::max(range, 0));
    auto axis = [r](float delta) {
        // NaN would pass through the clamp unchanged and reach the transform, so a non-finite
        // delta counts as no movement on that axis.
        if (!std::isfinite(delta)) return 0.f;
        return std::clamp(std::trunc(delta), -r, r);
    };
    return {axis(position.x - start.x), axis(position.y - start.y), 0.f};
}

void Joystick::OnPointerDown(const engine::ui::PointerEventData& /*data*/) {}

void Joystick::OnDrag(const engine::ui::PointerEventData& data) {
    transform().setPosition(startPos_ + KnobOffset(startPos_, data.position, MovementRange));
}

void Joystick::OnPointerUp(const engine::ui::PointerEventData& /*data*/) { transform().setPosition(startPos_); }

void Joystick::Reset() { transform().localPosition = {0.f, 0.f, 0.f}; }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::Joystick)
