#include "World/PuzlesManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PuzlesManager::Describe(engine::TypeDescriber<PuzlesManager>& f) {
    f.instance(&PuzlesManager::instance, engine::InstancePolicy::LatestWins);
}

void PuzlesManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PuzlesManager)
