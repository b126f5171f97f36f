#pragma once
// The in-game HUD. This first form takes the settings that apply to it: the interface
// opacity and the joystick size.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class GameUIManager : public engine::Component {
    NIVALOR_COMPONENT(GameUIManager, engine::Component)
public:
    static inline engine::Ref<GameUIManager> instance;
    static void Describe(engine::TypeDescriber<GameUIManager>& f);
    void Awake() override;
    void OnDestroy() override;
    float opacity = 1.f;
    float joystickSize = 0.75f;
    void OnUpdateInterface();
    void UpdateJoystickSize();
};

}  // namespace game
