#include "Actors/SimpleSmoothMouseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Flow/GameManager.h"

namespace game {

void SimpleSmoothMouseLook::Describe(engine::TypeDescriber<SimpleSmoothMouseLook>& f) {
    f.instance(&SimpleSmoothMouseLook::instance, engine::InstancePolicy::LatestWins);
}

void SimpleSmoothMouseLook::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void SimpleSmoothMouseLook::UpdateSensibility() {
    if (auto* gm = GameManager::instance.get()) sensibility = gm->sensibility;
}

void SimpleSmoothMouseLook::OnEndAnimationAction(engine::Transform& t) {
    transform().setPosition(t.position());
    transform().setRotation(t.rotation());
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SimpleSmoothMouseLook)
