/*
 * Resets a platform's local transform to its slot and limits its sprites to the mask; Initialize
 * does all the work.
 */
#include "Flow/GameArcadePlatformBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void GameArcadePlatformBehaviour::Describe(engine::TypeDescriber<GameArcadePlatformBehaviour>& f) {
    (void)f;
}

void GameArcadePlatformBehaviour::Initialize(float x) {
    auto& t = transform();
    t.localScale = {1.f, 1.f, 1.f};
    t.localRotation = engine::Quat{};
    t.localPosition = {x, 0.f, 0.f};
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    // Index 0 means that platforms initialized in turn under one parent end up in reverse order.
    t.SetSiblingIndex(0);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameArcadePlatformBehaviour)
