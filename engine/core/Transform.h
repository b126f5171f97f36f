#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the
// parent/child links. World-space values are computed through the parent chain.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Transform* parent() const { return parent_; }
    // Re-parents. With worldPositionStays the world position and rotation are kept.
    // A child moves to its new root's scene; un-parenting leaves it where it is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const;
    Transform& root();
    // Place among the parent's children, or among the scene's roots for a root (the order
    // lookups and scene dumps walk). SetSiblingIndex clamps to the valid range.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
