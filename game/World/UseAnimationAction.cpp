#include "World/UseAnimationAction.h"

#include <limits>

#include "Actors/PlayerController.h"
#include "Flow/GameplayReport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"

namespace game {

namespace {
float DistanceTo(const engine::Ref<engine::GameObject>& point, engine::Vec3 from) {
    auto* go = point.get();
    return go ? engine::Vec3::Distance(go->transform().position(), from) : std::numeric_limits<float>::infinity();
}
}  // namespace

std::string UseAnimationAction::localizedName() const {
    return engine::Localization::Current().GetTranslation(nameKey);
}
std::string UseAnimationAction::localizedInteractionName() const {
    return engine::Localization::Current().GetTranslation(interactionKey);
}
std::string UseAnimationAction::localizedTryInteractionName() const {
    return engine::Localization::Current().GetTranslation(tryInteractionKey);
}

void UseAnimationAction::Initialize() {
    CopyCatalogueTerms(interactableItemName, nameKey, interactionKey, tryInteractionKey);
    for (auto* animation : {&forwardAnimation, &reverseAnimation})
        if (!animation->parent) animation->parent = animation->startPoint;
    InteractableItem::Initialize();
}

const AnimationActionData& UseAnimationAction::CurrentAnimation() const {
    auto* player = PlayerController::instance.get();
    if (!player) return forwardAnimation;
    const engine::Vec3 at = player->transform().position();
    return DistanceTo(forwardAnimation.startPoint, at) < DistanceTo(reverseAnimation.startPoint, at)
               ? forwardAnimation
               : reverseAnimation;
}

void UseAnimationAction::Interact() {
    engine::Log::Debug("Interact with animation action " + gameObject().name());
    InteractableItem::Interact();
    GameplayReport::OnDoAnimationAction(*this, CurrentAnimation());
}

void UseAnimationAction::OnStartAnimation() {
    interactionAvailable = false;
    GameplayReport::OnStartAnimationAction(*this);
    if (actionAnimationName == ActionAnimationName::WINDOW_MANTAS_TRANSITION)
        if (auto* player = PlayerController::instance.get()) player->onLadder = false;
}

void UseAnimationAction::OnEndAnimation() {
    interactionAvailable = true;
    GameplayReport::OnEndAnimationAction(*this);
}

void UseAnimationAction::OnMakeItAvailable() {
    gameObject().SetActive(true);
    interactionAvailable = true;
}

void UseAnimationAction::SetCameraAt(const engine::Ref<engine::GameObject>& point) {
    auto* cam = engine::World::Current().FindObject("PlayerCam", true);
    if (!cam) {
        engine::Log::Error("No se ha encontrado la camara PlayerCam");
        return;
    }
    cameraPositionTemp = cam->transform().position();
    cameraEulerTemp = cam->transform().rotation().eulerAngles();
    if (auto* target = point.get()) {
        cam->transform().setPosition(target->transform().position());
        cam->transform().setRotation(target->transform().rotation());
    }
    engine::Log::Debug("Cam ready for edit animation");
}

void UseAnimationAction::SetCameraAtStart() { SetCameraAt(forwardAnimation.startPoint); }
void UseAnimationAction::SetCameraAtEnd() { SetCameraAt(forwardAnimation.endPoint); }

void UseAnimationAction::SetCameraToDefaultPositionAndRotation() {
    auto* cam = engine::World::Current().FindObject("PlayerCam", true);
    if (!cam) {
        engine::Log::Error("No se ha encontrado la camara PlayerCam");
        return;
    }
    cam->transform().setPosition(cameraPositionTemp);
    cam->transform().setRotation(engine::Quat::Euler(cameraEulerTemp));
    engine::Log::Debug("The Cam is now as default");
}

void AnimationActionData::Describe(engine::RecordDescriber<AnimationActionData>& f) {
    f.field("parent", &AnimationActionData::parent);
    f.field("startPoint", &AnimationActionData::startPoint);
    f.field("endPoint", &AnimationActionData::endPoint);
    f.field("actionAnimation", &AnimationActionData::actionAnimation);
}

void UseAnimationAction::Describe(engine::TypeDescriber<UseAnimationAction>& f) {
    f.field("interactableItemName", &UseAnimationAction::interactableItemName);
    f.field("nameKey", &UseAnimationAction::nameKey);
    f.field("interactionKey", &UseAnimationAction::interactionKey);
    f.field("tryInteractionKey", &UseAnimationAction::tryInteractionKey);
    f.field("actionAnimationName", &UseAnimationAction::actionAnimationName);
    f.field("forwardAnimation", &UseAnimationAction::forwardAnimation);
    f.field("reverseAnimation", &UseAnimationAction::reverseAnimation);
    f.field("cameraPositionTemp", &UseAnimationAction::cameraPositionTemp);
    f.field("cameraEulerTemp", &UseAnimationAction::cameraEulerTemp);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::UseAnimationAction)
