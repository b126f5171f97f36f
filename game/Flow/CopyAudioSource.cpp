/*
 * Moves another object to this one's position when the player enters the trigger; nothing moves it
 * back on exit, so it stays until another volume claims it.
 */
#include "Flow/CopyAudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void CopyAudioSource::Describe(engine::TypeDescriber<CopyAudioSource>& f) { f.field("original", &CopyAudioSource::original); }

void CopyAudioSource::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* o = original.get()) o->transform().setPosition(transform().position());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CopyAudioSource)
