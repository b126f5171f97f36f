#pragma once
// A use action that plays an animated move of the player (through a window, a jump),
// forwards or in reverse.
#include <string>

#include "World/InteractableItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"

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

class UseAnimationAction : public InteractableItem {
    NIVALOR_COMPONENT(UseAnimationAction, InteractableItem)
public:
    InteractableItemName interactableItemName = InteractableItemName::NONE;
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    ActionAnimationName actionAnimationName = ActionAnimationName::WINDOW_MANTAS_TRANSITION;
    AnimationActionData forwardAnimation;
    AnimationActionData reverseAnimation;
    engine::Vec3 cameraPositionTemp, cameraEulerTemp;  // the camera's pose kept while editing

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;
    void Initialize() override;
    // Hands the level controller the animation that starts nearer the player.
    void Interact() override;
    // The level controller's animated move begins and ends: the action is unavailable meanwhile.
    void OnStartAnimation();
    void OnEndAnimation();
    // Bound in the scene: the action shows up and can be used.
    void OnMakeItAvailable();
    // The forward animation when the player is strictly nearer its start point.
    const AnimationActionData& CurrentAnimation() const;

    // Editing aids: the object "PlayerCam" at the forward animation's start or end, and back.
    void SetCameraAtStart();
    void SetCameraAtEnd();
    void SetCameraToDefaultPositionAndRotation();

private:
    void SetCameraAt(const engine::Ref<engine::GameObject>& point);
    static void Describe(engine::TypeDescriber<UseAnimationAction>& f);
};

}  // namespace game
