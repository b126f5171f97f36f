/*
 * Polls the advert service from a routine that lives between OnEnable and OnDisable. Both use the
 * name "UpdateButton", which is how the stop finds the routine.
 */
#include "Flow/CheckVideoAvailableBehaviour.h"

#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"
#include "engine/ui/Button.h"

namespace game {

void CheckVideoAvailableBehaviour::Describe(engine::TypeDescriber<CheckVideoAvailableBehaviour>& f) {
    f.inject("adsManager", &CheckVideoAvailableBehaviour::adsManager, engine::InjectMode::Optional);
}

void CheckVideoAvailableBehaviour::OnEnable() { StartRoutine("UpdateButton", UpdateButton()); }

void CheckVideoAvailableBehaviour::OnDisable() { StopRoutine("UpdateButton"); }

engine::Routine CheckVideoAvailableBehaviour::UpdateButton() {
    for (;;) {
        // The check comes before the wait, so the button is right as soon as the routine runs, and
        // a missing button only skips that pass.
        if (auto* button = GetComponent<engine::ui::Button>())
            button->interactable = adsManager != nullptr && adsManager->IsRVLoaded();
        co_await engine::WaitForSeconds(kPollSeconds);
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CheckVideoAvailableBehaviour)
