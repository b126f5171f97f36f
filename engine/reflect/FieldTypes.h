#pragma once
// Field value types that exist for scene data: an asset path and a reference to a
// Transform through its object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// An asset named by its path under the assets folder (scene data: {"asset": path}).
// Empty when the field is unset. The loader accepts relative paths only, without "..".
struct AssetRef {
    std::string path;
    bool empty() const { return path.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

// A Transform, held through its GameObject so that it reads as null once the object is
// gone (a Transform is part of its object, not an Object of its own).
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(Transform* t) : object_(t ? &t->gameObject() : nullptr) {}
    TransformRef(Transform& t) : object_(&t.gameObject()) {}

    Transform* get() const {
        GameObject* go = object_.get();
        return go ? &go->transform() : nullptr;
    }
    GameObject* gameObject() const { return object_.get(); }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TransformRef& o) const { return get() == o.get(); }
    bool operator==(const Transform* t) const { return get() == t; }
    void Reset(Transform* t = nullptr) { object_.Reset(t ? &t->gameObject() : nullptr); }

private:
    Ref<GameObject> object_;
};

}  // namespace engine
