/*
 * Writes the outline's width and colour into the material of the Image on the same object, and
 * does nothing when there is no Image.
 */
#include "Flow/SpriteOutlineBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void SpriteOutlineBehaviour::Describe(engine::TypeDescriber<SpriteOutlineBehaviour>& f) {
    f.field("colour", &SpriteOutlineBehaviour::colour);
}

void SpriteOutlineBehaviour::UpdateOutline(bool on) {
    // Looked up on each call rather than cached, so an Image added or replaced later is picked up
    // on the next frame.
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    if (!image) return;
    image->material.SetFloat("_Outline", on ? kOutlineWidth : 0.f);
    image->material.SetColor("_OutlineColor", colour);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SpriteOutlineBehaviour)
