/*
 * Ties a game object to its components and passes activation changes and new components on to the
 * current world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

// Only a root's rootScene_ counts, so a child climbs to its topmost parent and reads it there.
Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().rootScene_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and storage are set before the world is told, so OnComponentAdded gets a component
    // that already knows its object.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    World::Current().OnComponentAdded(c);
    return c;
}

}  // namespace engine
