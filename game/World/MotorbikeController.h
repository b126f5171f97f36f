#pragma once
// The motorbike. Riding is the motorbike item's own part; the player reaches it through
// these calls (mount, drive inputs, leave).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class MotorbikeController : public engine::Component {
    NIVALOR_COMPONENT(MotorbikeController, engine::Component)
public:
    engine::TransformRef camPosition;     // the rider's camera point
    engine::TransformRef playerPosition;  // the seat
    void RideMotorbike() {}
    // Vehicle inputs: steering, throttle, foot brake, handbrake.
    void Move(float steering, float throttle, float footBrake, float handbrake) {
        (void)steering, (void)throttle, (void)footBrake, (void)handbrake;
    }
    void OnStopControlling() {}
    static void Describe(engine::TypeDescriber<MotorbikeController>& f);
};

}  // namespace game
