/*
 * Turns one break into a puzzle report, a vanished object and a noise. Start hides the padlock at
 * once if its puzzle is already completed; otherwise it waits for Break.
 */
#include "World/TriggerVanPadlock.h"

#include "Actors/Noise.h"
#include "Flow/GameplayReport.h"
#include "World/PuzlesManager.h"
#include "World/TriggerPressButtonAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void TriggerVanPadlock::Describe(engine::TypeDescriber<TriggerVanPadlock>& f) {
    f.field("triggerPuzleName", &TriggerVanPadlock::triggerPuzleName);
}

void TriggerVanPadlock::Start() {
    auto* puzles = PuzlesManager::instance.get();
    if (puzles && puzles->IsCompleted(triggerPuzleName)) gameObject().SetActive(false);
}

void TriggerVanPadlock::Break() {
    if (broken_) return;  // a second shot in the same frame breaks nothing more
    broken_ = true;
    // Copied before the report and the deactivation, so the noise is placed where the padlock was
    // when it broke.
    const engine::Vec3 position = transform().position();
    GameplayReport::OnMakePuzleAction(triggerPuzleName, true);
    DisableOwnCollider(*this);
    gameObject().SetActive(false);
    Noise::AddNoise(position, kBreakNoiseRadius, "");
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TriggerVanPadlock)
