/*
 * Copies the interface settings from the game manager into the HUD, whose object is kept across
 * scene loads. While there is no game manager, both values stay as they were.
 */
#include "Flow/GameUIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Flow/GameManager.h"

namespace game {

void GameUIManager::Describe(engine::TypeDescriber<GameUIManager>& f) {
    (void)f;
}

void GameUIManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameUIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameUIManager::OnUpdateInterface() {
    // A transparency of 0.25 gives an opacity of 0.75.
    if (auto* gm = GameManager::instance.get()) opacity = 1.f - gm->interfaceTransparency;
}

void GameUIManager::UpdateJoystickSize() {
    if (auto* gm = GameManager::instance.get()) joystickSize = gm->joystick_size;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameUIManager)
