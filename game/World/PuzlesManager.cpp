#include "World/PuzlesManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PuzlesManager::Describe(engine::TypeDescriber<PuzlesManager>& f) {
    (void)f;
}

void PuzlesManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void PuzlesManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PuzlesManager)
