#pragma once
// A use action that plays an animated move of the player. It reports its start and end.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include <string>
#include "engine/core/GameObject.h"

namespace game {

// Where an animated use action takes the player's camera (scene data of the action).
struct AnimationActionData {
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> endPoint;
    engine::Ref<engine::GameObject> parent;
    std::string actionAnimation;  // the camera clip's name
};

class UseAnimationAction : public engine::Component {
    NIVALOR_COMPONENT(UseAnimationAction, engine::Component)
public:
    // Report the start and the end of the animation to the level controller.
    void OnStartAnimation();
    void OnEndAnimation();
    static void Describe(engine::TypeDescriber<UseAnimationAction>& f);
};

}  // namespace game
