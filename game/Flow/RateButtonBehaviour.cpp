/*
 * Adds to the normal button click a one-way switch from the rate look to the done look.
 */
#include "Flow/RateButtonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Button.h"

namespace game {

void RateButtonBehaviour::Describe(engine::TypeDescriber<RateButtonBehaviour>& f) {
    f.field("rateContent", &RateButtonBehaviour::rateContent);
    f.field("rateDoneContent", &RateButtonBehaviour::rateDoneContent);
}

void RateButtonBehaviour::OnClickUIButton() {
    // The base click runs first, while the button is still interactable.
    UIButtonBehaviour::OnClickUIButton();
    if (auto* button = btn.get()) button->interactable = false;
    if (auto* o = rateContent.get()) o->SetActive(false);
    if (auto* o = rateDoneContent.get()) o->SetActive(true);
    // The changes above affect only the live objects; this value is what gets stored.
    engine::PlayerPrefs::SetInt(rateGameKey, 1);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RateButtonBehaviour)
