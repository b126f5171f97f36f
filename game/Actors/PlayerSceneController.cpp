/*
 * Places the player in a new level and restores the ragdoll before the level is left.
 * StartPlayerInNewScene stands him up, moves him to the start point, sets his zone and brings the
 * view to his eyes; his object is activated shortly after. Without a player these steps do
 * nothing.
 */
#include "Actors/PlayerSceneController.h"

#include "Actors/PlayerController.h"
#include "Actors/PlayerRagDoll.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Actors/WayPointsZoneBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

void PlayerSceneController::Describe(engine::TypeDescriber<PlayerSceneController>& f) {
    f.instance(&PlayerSceneController::instance, engine::InstancePolicy::LatestWins);
    f.field("startPosition", &PlayerSceneController::startPosition);
    f.field("startZone", &PlayerSceneController::startZone);
}

void PlayerSceneController::StartPlayerInNewScene() {
    controller = PlayerController::instance.get();
    auto* p = controller.get();
    if (!p) return;
    p->standup = true;
    if (auto* start = startPosition.get()) {
        p->transform().setPosition(start->transform().position());
        p->transform().setRotation(start->transform().rotation());
    } else {
        auto* scene = gameObject().scene();
        engine::Log::Error((scene ? scene->name() + "/" : std::string()) + gameObject().name() +
                           ": PlayerSceneController has no start position; the player stays where he is");
    }
    p->currentZone = startZone;
    // After the move above, so the view takes the eyes' new position.
    if (auto* look = SimpleSmoothMouseLook::instance.get(); look && p->eyes)
        look->transform().setPosition(p->eyes->transform().position());
    // Activation waits 0.1 s after the placement; UpdateController finds the player through the
    // controller reference stored above.
    Invoke("UpdateController", 0.1f, [this] { UpdateController(); });
}

void PlayerSceneController::UpdateController() {
    if (auto* p = controller.get()) p->gameObject().SetActive(true);
}

void PlayerSceneController::PreparePlayerForChangeScene() {
    auto* p = PlayerController::instance.get();
    if (!p) return;
    // Also frees a view still hanging from the ragdoll's eyes.
    if (auto* ragdoll = p->ragdoll.get()) ragdoll->RestoreRagDoll();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerSceneController)
