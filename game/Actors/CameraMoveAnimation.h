#pragma once
// The head bob. It keeps whether it runs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class CameraMoveAnimation : public engine::Component {
    NIVALOR_COMPONENT(CameraMoveAnimation, engine::Component)
public:
    static inline engine::Ref<CameraMoveAnimation> instance;
    bool animating = true;
    void SetAnimationState(bool state) { animating = state; }
    static void Describe(engine::TypeDescriber<CameraMoveAnimation>& f);
};

}  // namespace game
