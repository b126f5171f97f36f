#pragma once
// A use action that plays an animated move of the player (through a window, a jump),
// forwards or in reverse.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"
#include <string>
#include "engine/core/GameObject.h"

namespace game {

enum class ActionAnimationName { WINDOW_MANTAS_TRANSITION = 0, WINDOW_JUMP = 1 };
NIVALOR_ENUM(ActionAnimationName, WINDOW_MANTAS_TRANSITION, WINDOW_JUMP)

// Where an animated use action takes the player's camera (scene data of the action).
struct AnimationActionData {
    engine::Ref<engine::GameObject> parent;  // the start point when left empty
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> endPoint;
    std::string actionAnimation;  // the camera clip's name
    static void Describe(engine::RecordDescriber<AnimationActionData>& f);
};

class UseAnimationAction : public engine::Component {
    NIVALOR_COMPONENT(UseAnimationAction, engine::Component)
public:
    ActionAnimationName actionAnimationName = ActionAnimationName::WINDOW_MANTAS_TRANSITION;
    AnimationActionData forwardAnimation;
    AnimationActionData reverseAnimation;

    // Report the start and the end of the animation to the level controller.
    void OnStartAnimation();
    void OnEndAnimation();
    static void Describe(engine::TypeDescriber<UseAnimationAction>& f);
};

}  // namespace game
