/*
 * Adds a second attempt and a tutorial step to the ordinary puzzle item.
 */
#include "World/HomeKeyBehaviour.h"

#include "Flow/GameManager.h"
#include "Flow/TutorialController.h"

namespace game {

void HomeKeyBehaviour::Interact() {
    PuzleItemBehaviour::Interact();
    // If playerOwned is still false, the base call did not take the key.
    if (!playerOwned) OnTakeItem();
}

void HomeKeyBehaviour::OnTakeItem(bool byPlayerInteraction) {
    auto* gm = GameManager::instance.get();
    auto* tutorial = TutorialController::instance.get();
    // Outside FIND_KEY, or with the tutorial off, taking the key leaves the tutorial alone.
    if (gm && gm->tutorialEnabled && tutorial && tutorial->IsCurrentStep(TutorialStepName::FIND_KEY))
        tutorial->OnEndStep(TutorialStepName::FIND_KEY);
    PuzleItemBehaviour::OnTakeItem(byPlayerInteraction);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HomeKeyBehaviour)
