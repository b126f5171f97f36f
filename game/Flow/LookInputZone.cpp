/*
 * Passes drags over the zone to the orbit callbacks in the HUD's links. Each handler checks both
 * the live HUD and its own callback, so a drag is ignored while either is absent.
 */
#include "Flow/LookInputZone.h"

#include "Flow/GameUIManager.h"

namespace game {

void LookInputZone::Describe(engine::TypeDescriber<LookInputZone>& f) { (void)f; }

void LookInputZone::OnBeginDrag(const engine::ui::PointerEventData& data) {
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.startOrbit) hud->links.startOrbit(data.position);
}

void LookInputZone::OnDrag(const engine::ui::PointerEventData& data) {
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.doOrbit) hud->links.doOrbit(data.delta, false);
}

void LookInputZone::OnEndDrag(const engine::ui::PointerEventData& data) {
    // The end of a drag hands over the event's movement, not its position as the start does.
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.finishOrbit) hud->links.finishOrbit(data.delta);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LookInputZone)
