#include "Actors/PlayerSceneController.h"

#include "Actors/PlayerController.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/Joystick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void PlayerSceneController::Describe(engine::TypeDescriber<PlayerSceneController>& f) {
    f.instance(&PlayerSceneController::instance, engine::InstancePolicy::LatestWins);
    f.field("startPosition", &PlayerSceneController::startPosition);
    f.method("UpdateController", &PlayerSceneController::UpdateController);
}

void PlayerSceneController::StartPlayerInNewScene() {
    controller = PlayerController::instance;
    auto* player = controller.get();
    if (!player) return;
    player->standup = true;
    const engine::Transform& start = startPosition ? *startPosition : transform();
    player->transform().setPosition(start.position());
    player->transform().setRotation(start.rotation());
    if (auto* stick = Joystick::instance.get()) stick->Reset();
    if (auto* look = SimpleSmoothMouseLook::instance.get()) {
        if (auto* eyes = player->eyes.get()) look->transform().setPosition(eyes->transform().position());
        const engine::Vec3 e = transform().rotation().eulerAngles();
        look->desiredX = e.y;
        look->desiredY = LookRig::CheckAngle(e.x);
    }
    Invoke("UpdateController", kUpdateControllerDelay, [this] { UpdateController(); });
}

void PlayerSceneController::UpdateController() {
    auto* player = controller.get();
    if (!player) return;
    player->gameObject().SetActive(true);
    player->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
    if (auto* player = PlayerController::instance.get()) player->OnFinalize();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerSceneController)
