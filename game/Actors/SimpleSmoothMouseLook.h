#pragma once
// The first-person camera rig: one for the process (a newer copy destroys the older). It
// turns the view by drag or mouse, keeps the body at the view's yaw, and takes over the
// camera for hiding, riding, animated actions and the catch.
#include "Actors/LookRig.h"

namespace engine {
class Transform;
}

namespace game {

class HiddingPlaceBehaviour;

class SimpleSmoothMouseLook : public LookRig {
    NIVALOR_COMPONENT(SimpleSmoothMouseLook, LookRig)
public:
    static inline engine::Ref<SimpleSmoothMouseLook> instance;
    static constexpr int kTargetFrameRate = 60;

    static void Describe(engine::TypeDescriber<SimpleSmoothMouseLook>& f);
    void Awake() override;
    void Start() override;

    // Per-run state back to a new run's (the rig lives for the whole process).
    void ResetRunState() { lookTutorialDone = false; }
    bool tutorialLookDone() const { return lookTutorialDone; }

    void UpdateSensibility();
    void Initialize() override;
    void OnStartOrbit(engine::Vec2 position) override;
    void OnLookAroundOnTutorial();
    void OnEnterHiddingPlace(HiddingPlaceBehaviour& place);
    void OnExitHiddingPlace(HiddingPlaceBehaviour& place);
    void StartDriving();
    void LeaveMotorbike();
    // Takes the pose the camera has at the end of an animated action.
    void OnEndAnimationAction(engine::Transform& t);
    void LookRod();

private:
    bool lookTutorialDone = false;
};

}  // namespace game
