/*
 * Shows the location limits message for ten seconds when the player or the motorbike enters; no
 * state is kept, so each new entry asks for it again.
 */
#include "Actors/TriggerOutsideScene.h"

#include "Flow/MessagesManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerOutsideScene::OnTriggerEnter(engine::Collider& other) {
    const auto& o = other.gameObject();
    if (!o.CompareTag("Player") && !o.CompareTag("Motorbike")) return;
    if (auto* messages = MessagesManager::instance.get())
        messages->ShowLocalizedMessage("message_locationlimits_info", kMessageSeconds);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TriggerOutsideScene)
