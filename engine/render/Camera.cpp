/*
 * Registers Camera and finds the main one by walking the current world's objects, where the
 * visitor returns true to continue and false to stop at the first match.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    Camera* found = nullptr;
    World::Current().VisitObjects(false, [&](GameObject& go) {
        if (go.destroyRequested() || !go.CompareTag("MainCamera")) return true;
        for (Camera* c : go.GetComponents<Camera>())
            if (c->enabled()) {
                found = c;
                return false;
            }
        return true;
    });
    return found;
}

}  // namespace engine
