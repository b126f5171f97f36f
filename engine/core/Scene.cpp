/*
 * Copies the live roots into a new list, so later changes to roots_ do not disturb a caller
 * walking it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : roots_)
        if (!g->destroyRequested()) out.push_back(g);
    return out;
}

}  // namespace engine
