/*
 * Starts a sound at this object when a collider tagged "Player" enters the trigger and stops it
 * when one leaves.
 */
#include "Flow/CharlieAmbienteBehaviour.h"

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void CharlieAmbienteBehaviour::Describe(engine::TypeDescriber<CharlieAmbienteBehaviour>& f) { (void)f; }

void CharlieAmbienteBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player"))
        engine::World::Current().Service<engine::AudioService>().PlaySoundAt(kSound, gameObject());
}

void CharlieAmbienteBehaviour::OnTriggerExit(engine::Collider& other) {
    // The stop goes by sound name alone, so it is not limited to the sound this object started.
    if (other.gameObject().CompareTag("Player"))
        engine::World::Current().Service<engine::AudioService>().StopAllOfSound(kSound);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CharlieAmbienteBehaviour)
