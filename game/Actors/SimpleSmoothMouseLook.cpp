/*
 * Drives the player's camera on top of LookRig and survives scene loads. Awake connects the HUD's
 * drag callbacks to the orbit methods, and Start sets the frame rate, finds the camera and reads
 * the sensitivity. Hiding, driving and facing the antagonist switch canLook off; leaving the
 * hiding place or the motorbike switches it on again, with the desired angles taken from the
 * present heading.
 */
#include "Actors/SimpleSmoothMouseLook.h"

#include "Actors/CameraMoveAnimation.h"
#include "Actors/HiddingPlaceBehaviour.h"
#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/TutorialController.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void SimpleSmoothMouseLook::Describe(engine::TypeDescriber<SimpleSmoothMouseLook>& f) {
    f.instance(&SimpleSmoothMouseLook::instance, engine::InstancePolicy::NewerDestroysOlder);
    f.method("OnLookAroundOnTutorial", &SimpleSmoothMouseLook::OnLookAroundOnTutorial);
    f.method("StartCamera", &SimpleSmoothMouseLook::StartCamera);
}

void SimpleSmoothMouseLook::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The HUD's look zone drags reach the rig through the HUD's links.
    if (auto* hud = GameUIManager::instance.get()) {
        // The callbacks can outlive this object, since a newer copy destroys the older. They hold
        // a Ref and test it on each call instead of capturing a bare this.
        engine::Ref<SimpleSmoothMouseLook> self = this;
        hud->links.startOrbit = [self](engine::Vec2 p) {
            if (auto* s = self.get()) s->OnStartOrbit(p);
        };
        hud->links.doOrbit = [self](engine::Vec2 d, bool) {
            if (auto* s = self.get()) s->DoOrbit(d.x, d.y);
        };
        hud->links.finishOrbit = [self](engine::Vec2 d) {
            if (auto* s = self.get()) s->OnFinishOrbit(d.x, d.y);
        };
    }
}

void SimpleSmoothMouseLook::Start() {
    engine::Application::Current().targetFrameRate = kTargetFrameRate;
    // A camera transform that is already set is kept; the search through the children is only the
    // fallback.
    if (!mCam)
        if (auto* cam = gameObject().GetComponentInChildren<engine::Camera>()) mCam = &cam->transform();
    UpdateSensibility();
}

// Copies the setting once, so a later change in GameManager takes effect only when this is called
// again. Without a GameManager the present value stays.
void SimpleSmoothMouseLook::UpdateSensibility() {
    if (auto* gm = GameManager::instance.get()) sensivityValue = gm->sensibility;
}

void SimpleSmoothMouseLook::Initialize() { LookRig::Initialize(); }

void SimpleSmoothMouseLook::OnStartOrbit(engine::Vec2 position) {
    LookRig::OnStartOrbit(position);
    auto* gm = GameManager::instance.get();
    if (gm && gm->tutorialEnabled && !lookTutorialDone) {
        // Set when the call is scheduled and not when it runs, so a second drag within that second
        // does not end the tutorial step twice.
        lookTutorialDone = true;
        Invoke("OnLookAroundOnTutorial", 1.f, [this] { OnLookAroundOnTutorial(); });
    }
}

void SimpleSmoothMouseLook::OnLookAroundOnTutorial() {
    if (auto* tutorial = TutorialController::instance.get()) tutorial->OnEndStep(TutorialStepName::LOOK_AROUND);
}

// Looking is switched off before the camera takes the hiding place's view; a place without
// camPosition leaves the camera where it is.
void SimpleSmoothMouseLook::OnEnterHiddingPlace(HiddingPlaceBehaviour& place) {
    canLook = false;
    if (auto* bob = CameraMoveAnimation::instance.get()) bob->SetAnimationState(false);
    if (auto* view = place.camPosition.get()) TakePose(view->transform().position(), view->transform().rotation());
}

void SimpleSmoothMouseLook::OnExitHiddingPlace(HiddingPlaceBehaviour& place) {
    auto* p = PlayerController::instance.get();
    // The player moves out first, so the eyes' position is read after the move and the camera goes
    // to where the player now stands.
    if (p)
        if (auto* out = place.enemiePositionToDiscover.get()) p->transform().setPosition(out->transform().position());
    if (p && p->eyes) transform().setPosition(p->eyes->transform().position());
    // Looking resumes from the heading the camera has now, with the pitch levelled, and not from
    // the angles held before hiding.
    desiredX = transform().rotation().eulerAngles().y;
    desiredY = 0.f;
    canLook = true;
}

void SimpleSmoothMouseLook::StartDriving() {
    canLook = false;
    if (auto* bob = CameraMoveAnimation::instance.get()) bob->SetAnimationState(false);
}

// Camera and player are both detached before being marked to survive loads, so neither stays tied
// to the parent it had during the ride.
void SimpleSmoothMouseLook::LeaveMotorbike() {
    canLook = true;
    desiredX = transform().rotation().eulerAngles().y;
    desiredY = 0.f;
    transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
    if (auto* p = PlayerController::instance.get()) {
        p->transform().SetParent(nullptr, true);
        engine::DontDestroyOnLoad(p->gameObject());
    }
}

// The pose is copied before the camera is detached and kept across loads. canLook and the desired
// angles are left as they are.
void SimpleSmoothMouseLook::OnEndAnimationAction(engine::Transform& t) {
    CopyTransform(t);
    transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

// Looking stays off even when there is no antagonist to face. The camera takes both angles, the
// player only the yaw, so the body turns without tilting.
void SimpleSmoothMouseLook::LookRod() {
    canLook = false;
    auto* rod = RodBehaviour::instance.get();
    if (!rod) return;
    // Aims at the eyes when they are set, else at the antagonist's own position.
    const engine::Vec3 target = rod->eyesTrans ? rod->eyesTrans->transform().position() : rod->transform().position();
    const engine::Vec2 angles = AnglesOf(target - transform().position());
    transform().setRotation(engine::Quat::Euler({angles.x, angles.y, 0.f}));
    if (auto* p = PlayerController::instance.get()) p->transform().setRotation(engine::Quat::Euler({0.f, angles.y, 0.f}));
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SimpleSmoothMouseLook)
