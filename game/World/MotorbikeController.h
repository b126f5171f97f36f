#pragma once
// The motorbike. It takes the ride action.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class MotorbikeController : public engine::Component {
    NIVALOR_COMPONENT(MotorbikeController, engine::Component)
public:
    void RideMotorbike() {}
    static void Describe(engine::TypeDescriber<MotorbikeController>& f);
};

}  // namespace game
