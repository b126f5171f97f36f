/*
 * Makes the antagonist attack when an object with both the Player tag and a PlayerController
 * enters; without an antagonist, entering does nothing.
 */
#include "Actors/SecretEndingRodTrigger.h"

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void SecretEndingRodTrigger::OnTriggerEnter(engine::Collider& other) {
    auto& o = other.gameObject();
    if (!o.CompareTag("Player") || !o.GetComponent<PlayerController>()) return;
    if (auto* rod = RodBehaviour::instance.get()) rod->AttackPlayer();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SecretEndingRodTrigger)
