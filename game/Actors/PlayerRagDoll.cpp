#include "Actors/PlayerRagDoll.h"
#include "Flow/GamePlayController.h"

namespace game {

void PlayerRagDoll::Describe(engine::TypeDescriber<PlayerRagDoll>& f) {
    (void)f;
}

void PlayerRagDoll::OnDie(DeathType /*type*/) {
    // The level controller is looked up when the body has settled: a scene that
    // unloaded meanwhile has no controller to report to.
    Invoke("AfterDie", kSettleSeconds, [] {
        if (auto* level = GamePlayController::instance.get()) level->OnPlayerFinallyDie();
    });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerRagDoll)
