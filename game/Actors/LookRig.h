#pragma once
// What the two look controls share: yaw and pitch driven by drags (or the desktop mouse),
// pitch held in ±88°, the camera's rotation eased toward them each frame, the body kept
// at the view's yaw, and the pose helpers.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class LookRig : public engine::Component {
    NIVALOR_COMPONENT(LookRig, engine::Component)
public:
    static constexpr float kPitchLimit = 88.f;
    static constexpr float kMouseFactor = 25.f;
    static constexpr float kSmoothing = 20.f;  // × frame time, the slerp fraction

    float sensivityValue = 15.f;  // degrees per second per unit of drag
    engine::TransformRef player;        // the body, kept at the view's yaw
    engine::TransformRef camTransform;  // the smoothed rotation
    float desiredX = 0.f;               // yaw, degrees (not wrapped)
    float desiredY = 0.f;               // pitch, degrees
    bool canLook = true;
    bool invertY = false;
    bool draging = false;
    engine::TransformRef mCam;

    static void Describe(engine::TypeDescriber<LookRig>& f);
    void LateUpdate() override;

    // Rig at the player's eyes (the player's eyes transform when there is one).
    virtual void Initialize();
    void DoOrbit(float delta_x, float delta_y);
    virtual void OnStartOrbit(engine::Vec2 position);
    void OnFinishOrbit(float delta_x, float delta_y);
    void StartCamera() { canLook = true; }
    void CopyTransform(engine::Transform& t);
    // Per-frame step with an explicit frame time (tests, bench).
    void LookStep(float dt);

    static float CheckAngle(float value);
    static float ClampAngle(float angle, float from, float to);
    // Pitch and yaw (degrees) of a view along `direction`.
    static engine::Vec2 AnglesOf(engine::Vec3 direction);

protected:
    engine::Transform& Cam();
    virtual bool DesktopInput() const;
    void TakePose(engine::Vec3 position, engine::Quat rotation);
};

}  // namespace game
