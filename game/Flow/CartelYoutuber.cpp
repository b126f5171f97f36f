/*
 * Switches the posters on once, at Awake, if the easter egg manager exists and has its channel
 * flag set; otherwise they stay as the scene left them.
 */
#include "Flow/CartelYoutuber.h"

#include "Flow/EasterEggsManager.h"
#include "engine/core/GameObject.h"

namespace game {

void CartelYoutuber::Describe(engine::TypeDescriber<CartelYoutuber>& f) { f.field("carteles", &CartelYoutuber::carteles); }

void CartelYoutuber::Awake() {
    auto* eggs = EasterEggsManager::instance.get();
    if (!eggs || !eggs->youtuberEnabled) return;
    for (auto& poster : carteles)
        if (auto* p = poster.get()) p->SetActive(true);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CartelYoutuber)
