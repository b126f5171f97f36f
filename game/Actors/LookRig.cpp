/*
 * Accumulates look input into two angles, desiredX for yaw and desiredY for pitch, and turns the
 * camera and body from them. Each frame LateUpdate hands its time to LookStep, which adds the
 * input through DoOrbit, eases the camera and sets the body's yaw at once. Initialize and
 * CopyTransform place the rig itself and reload the angles, so the next step continues from the
 * new pose.
 */
#include "Actors/LookRig.h"

#include <cmath>

#include "Actors/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.2957795f;
}

void LookRig::Describe(engine::TypeDescriber<LookRig>& f) {
    f.field("sensivityValue", &LookRig::sensivityValue);
    f.field("player", &LookRig::player);
    f.field("camTransform", &LookRig::camTransform);
    f.field("desiredX", &LookRig::desiredX);
    f.field("desiredY", &LookRig::desiredY);
    f.field("canLook", &LookRig::canLook);
    f.field("invertY", &LookRig::invertY);
    f.field("mCam", &LookRig::mCam);
}

engine::Transform& LookRig::Cam() { return camTransform ? *camTransform : transform(); }

bool LookRig::DesktopInput() const {
    auto* p = PlayerController::instance.get();
    return p && !p->mobileInput;
}

void LookRig::Initialize() {
    auto* body = player.get();
    if (!body) return;
    auto* p = PlayerController::instance.get();
    // The eyes are used only when the followed body is the PlayerController's own transform; any
    // other body lends its own pose.
    auto* eyes = p && &p->transform() == body ? p->eyes.get() : nullptr;
    const engine::Transform& from = eyes ? eyes->transform() : *body;
    transform().setPosition(from.position());
    transform().setRotation(from.rotation());
    desiredX = body->rotation().eulerAngles().y;
    Cam().setRotation(engine::Quat::Euler({desiredY, desiredX, 0.f}));
}

void LookRig::LateUpdate() { LookStep(engine::Time::deltaTime()); }

void LookRig::LookStep(float dt) {
    if (!canLook) return;
    // The driver's look delta stands for the mouse on desktop and for a drag otherwise.
    const engine::Vec2 look = engine::Input::lookDelta();
    // At the default sensitivity a mouse delta of 1 in a 0.02 s frame turns 1 × 25 × 15 × 0.02 =
    // 7.5 degrees.
    if (DesktopInput()) DoOrbit(look.x * kMouseFactor, look.y * kMouseFactor);
    else if (look.x != 0.f || look.y != 0.f) DoOrbit(look.x, look.y);
    auto& cam = Cam();
    // A 0.02 s frame covers 0.4 of the remaining turn.
    cam.setRotation(engine::Quat::Slerp(cam.rotation(), engine::Quat::Euler({desiredY, desiredX, 0.f}), dt * kSmoothing));
    if (auto* body = player.get()) body->setRotation(engine::Quat::Euler({0.f, desiredX, 0.f}));
}

void LookRig::DoOrbit(float delta_x, float delta_y) {
    if (!canLook) return;
    const float dt = engine::Time::deltaTime();
    desiredX += delta_x * sensivityValue * dt;
    // Positive pitch looks down, so a positive delta_y raises the view unless invertY is set.
    desiredY += (invertY ? delta_y : -delta_y) * sensivityValue * dt;
    desiredY = engine::Clamp(desiredY, -kPitchLimit, kPitchLimit);
}

void LookRig::OnStartOrbit(engine::Vec2) { draging = true; }

void LookRig::OnFinishOrbit(float, float) { draging = false; }

void LookRig::TakePose(engine::Vec3 position, engine::Quat rotation) {
    transform().setPosition(position);
    transform().setRotation(rotation);
}

void LookRig::CopyTransform(engine::Transform& t) {
    TakePose(t.position(), t.rotation());
    const engine::Vec3 e = transform().rotation().eulerAngles();
    // Signed angles matter here: a pitch read as 350 would be clamped to 88 by the next DoOrbit,
    // while -10 passes.
    desiredX = CheckAngle(e.y);
    desiredY = CheckAngle(e.x);
}

// Maps 0..360 to -180..180: 350 gives 170, then -10; 90 gives -90, then 90 again.
float LookRig::CheckAngle(float value) {
    const float r = value - 180.f;
    return r > 0.f ? r - 180.f : r + 180.f;
}

// Works in 0..360 with a negative `from`: for limits -60 and 60, -70 becomes 290 and is raised to
// 300, while 75 drops to 60.
float LookRig::ClampAngle(float angle, float from, float to) {
    if (angle < 0.f) angle += 360.f;
    if (angle > 180.f) return std::max(angle, from + 360.f);
    return std::min(angle, to);
}

engine::Vec2 LookRig::AnglesOf(engine::Vec3 direction) {
    const float m = direction.magnitude();
    // A direction too short to normalise yields zero angles.
    if (m < 1e-5f) return {};
    const engine::Vec3 d = direction * (1.f / m);
    // Quat::Euler pitches +Z toward −Y for a positive X angle.
    const float pitch = -std::asin(engine::Clamp(d.y, -1.f, 1.f)) * kRadToDeg;
    const float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    return {pitch, yaw};
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LookRig)
