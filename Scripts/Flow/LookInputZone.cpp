/*
 * Passes the start, movement and end of a drag to the callbacks in the HUD's links. Each handler
 * looks the HUD up afresh and does nothing when there is no HUD or its callback is not set.
 */
#include "Flow/LookInputZone.h"

#include "Flow/GameUIManager.h"

namespace game {

void LookInputZone::Describe(engine::TypeDescriber<LookInputZone>& f) { (void)f; }

void LookInputZone::OnBeginDrag(engine::Vec2 position) {
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.startOrbit) hud->links.startOrbit(position);
}

void LookInputZone::OnDrag(engine::Vec2 delta) {
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.doOrbit) hud->links.doOrbit(delta, false);
}

void LookInputZone::OnEndDrag(engine::Vec2 delta) {
    if (auto* hud = GameUIManager::instance.get(); hud && hud->links.finishOrbit) hud->links.finishOrbit(delta);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::LookInputZone)
