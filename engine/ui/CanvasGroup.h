#pragma once
// Group settings for a UI subtree. An enabled group multiplies the alpha of what it
// holds; with interactable false no selectable below it takes taps; with
// blocksRaycasts false nothing below it takes or blocks touches. Groups on every
// ancestor apply; a disabled CanvasGroup component has no effect.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {

class CanvasGroup : public Component {
    NIVALOR_COMPONENT(CanvasGroup, engine::Component)
public:
    float alpha = 1.f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(TypeDescriber<CanvasGroup>& f) {
        f.field("alpha", &CanvasGroup::alpha);
        f.field("interactable", &CanvasGroup::interactable);
        f.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    // The first enabled group at or above `object` that is not interactable
    // (respectively blocks no raycasts), or null.
    static const CanvasGroup* NonInteractableAbove(const GameObject& object);
    static const CanvasGroup* NonBlockingAbove(const GameObject& object);
};

}  // namespace engine::ui
