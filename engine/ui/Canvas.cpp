/*
 * Finds an object's canvas and decides, by walking its parents to the root, whether it may show.
 */
#include "engine/ui/Canvas.h"

namespace engine::ui {

NIVALOR_REGISTER_COMPONENT(Canvas)

Canvas* Canvas::Of(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

bool Canvas::ShownFor(const GameObject& object) {
    bool any = false;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
            // One disabled canvas settles it, whatever enabled ones came before.
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace engine::ui
