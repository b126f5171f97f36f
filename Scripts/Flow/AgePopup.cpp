/*
 * Keeps the shared instance pointing at the latest popup to wake, and answers each Show with true
 * without waiting.
 */
#include "Flow/AgePopup.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void AgePopup::Describe(engine::TypeDescriber<AgePopup>& f) {
    (void)f;
}

void AgePopup::Awake() {
    instance = this;
}

void AgePopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Task<bool> AgePopup::Show() { co_return true; }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::AgePopup)
