#pragma once
// The look control. It takes the sensitivity setting.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine {
class Transform;
}

namespace game {

class SimpleSmoothMouseLook : public engine::Component {
    NIVALOR_COMPONENT(SimpleSmoothMouseLook, engine::Component)
public:
    static inline engine::Ref<SimpleSmoothMouseLook> instance;
    static void Describe(engine::TypeDescriber<SimpleSmoothMouseLook>& f);
    void Awake() override;
    float sensibility = 15.f;
    bool canLook = true;
    void UpdateSensibility();
    // Placeholders of the rig's calls from the level controller.
    void Initialize() {}
    // Takes the pose the camera has at the end of an animated action.
    void OnEndAnimationAction(engine::Transform& t);
};

}  // namespace game
