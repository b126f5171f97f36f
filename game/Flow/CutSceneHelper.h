#pragma once
// Authoring aid for animated use actions: snaps its object (usually one carrying a
// camera) to the start or end point of an action's forward or reverse animation to
// preview the framing, then puts it back where Init found it. Nothing in play calls it;
// scene buttons or events bind its operations.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class UseAnimationAction;
struct AnimationActionData;

class CutSceneHelper : public engine::Component {
    NIVALOR_COMPONENT(CutSceneHelper, engine::Component)
public:
    engine::Vec3 startLocalPosition, startLocalForward;  // start frame
    engine::Vec3 endLocalPosition, endLocalForward;      // end frame
    engine::Ref<UseAnimationAction> cutscene;
    engine::Vec3 defaultPosition, defaultRotation;  // world position and Euler angles to return to
    bool initialized = false;
    int siblingIndex = 0;
    bool cutSceneStarted = false;
    bool cutSceneEnabledOnStart = false;

    static void Describe(engine::TypeDescriber<CutSceneHelper>& f);

    void Init();
    void RevertInit() { initialized = false; }
    void StartCutScene();
    void EndCutScene();
    void CancelCutScene() { EndCutScene(); }
    void SetForwardStartPosition();
    void SetReverseStartPosition();
    void SetForwardEndPosition();
    void SetReverseEndPosition();

private:
    // The action and its forward start and end points are set; logs and refuses otherwise.
    bool CheckData();
    void SnapToStart(const AnimationActionData& animation);
    void SnapToEnd(const AnimationActionData& animation);
};

}  // namespace game
