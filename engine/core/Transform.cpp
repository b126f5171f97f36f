/*
 * Computes world-space position and rotation from local values by recursing up the parent chain,
 * and keeps the parent/child lists and the scene root lists in step when an object moves. Nothing
 * is cached, so a change to a parent shows at once in its descendants. A transform is listed
 * either under its parent or, through its GameObject, in a scene's roots; SetParent switches
 * between the two and then lets the World update active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// With an unrotated parent at x = 10 and scale 2, local x = 3 gives 10 + 2 * 3 = 16. setPosition
// undoes the same steps in reverse: (16 - 10) / 2 = 3.
Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->position() + parent_->rotation() * (parent_->localScale * localPosition);
}

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Quat pr = parent_->rotation();
    // The conjugate equals the inverse only for unit quaternions, so rotations must stay
    // normalised.
    Quat inv{-pr.x, -pr.y, -pr.z, pr.w};
    Vec3 local = inv * (world - parent_->position());
    Vec3 s = parent_->localScale;
    // An axis the parent scales to 0 cannot be inverted; its local value becomes 0 instead of a
    // division by zero.
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quat world) {
    if (!parent_) {
        localRotation = world;
        return;
    }
    Quat pr = parent_->rotation();
    localRotation = Quat{-pr.x, -pr.y, -pr.z, pr.w} * world;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // a cycle would detach the subtree from every scene
    GameObject& go = *owner_;
    const bool wasActive = go.activeInHierarchy();
    // Pose, scene and active state are read before the links change, since position() and
    // rotation() walk parent_ and would otherwise use the new chain.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    Scene* oldScene = go.scene();
    if (parent_) std::erase(parent_->children_, this);
    else if (go.rootScene_) std::erase(go.rootScene_->roots_, &go);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        go.rootScene_ = nullptr;
    } else {
        // Un-parenting leaves the object in the scene it was in.
        go.rootScene_ = oldScene;
        if (oldScene) oldScene->roots_.push_back(&go);
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Comes last because it may run component callbacks, which should see the finished links and
    // pose.
    World::Current().OnParentChanged(go, wasActive);
}

namespace {

template <class T>
int IndexIn(const std::vector<T*>& list, const T* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return 0;
}

template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    std::erase(list, item);
    // Clamped after the erase, so the largest index means "last": in a list of 3, index 5 becomes
    // 2.
    const int at = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, item);
}

}  // namespace

int Transform::GetSiblingIndex() const {
    if (parent_) return IndexIn(parent_->children_, this);
    return owner_->rootScene_ ? IndexIn<GameObject>(owner_->rootScene_->roots_, owner_) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) MoveTo(parent_->children_, this, index);
    else if (owner_->rootScene_) MoveTo<GameObject>(owner_->rootScene_->roots_, owner_, index);
}

}  // namespace engine
