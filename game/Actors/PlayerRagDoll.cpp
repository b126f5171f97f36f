#include "Actors/PlayerRagDoll.h"
#include "Flow/GameplayReport.h"

namespace game {

void PlayerRagDoll::Describe(engine::TypeDescriber<PlayerRagDoll>& f) {
    (void)f;
}

void PlayerRagDoll::OnDie(DeathType /*type*/) {
    // The level controller is looked up when the body has settled: a scene that
    // unloaded meanwhile has no controller to report to.
    Invoke("AfterDie", kSettleSeconds, [] { GameplayReport::OnPlayerFinallyDie(); });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerRagDoll)
