/*
 * Walks from an object up through its ancestors and returns the nearest enabled group that fails a
 * chosen test. Both public lookups share this walk and differ only in the flag they check.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(CanvasGroup)
namespace {
template <class Pred>
const CanvasGroup* FirstAbove(const GameObject& object, Pred pred) {
    // The walk starts at the object itself.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && pred(*g)) return g;
    return nullptr;
}
}  // namespace

const CanvasGroup* CanvasGroup::NonInteractableAbove(const GameObject& object) {
    return FirstAbove(object, [](const CanvasGroup& g) { return !g.interactable; });
}

const CanvasGroup* CanvasGroup::NonBlockingAbove(const GameObject& object) {
    return FirstAbove(object, [](const CanvasGroup& g) { return !g.blocksRaycasts; });
}

}  // namespace engine::ui
