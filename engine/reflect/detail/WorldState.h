#pragma once
// Per-world state of the reflection layer: the installed injector and the scene-file
// ids of loaded objects (for dumps and for resolving ids outside a load).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/reflect/detail/Codec.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::reflect_detail {

struct ReflectState {
    std::function<bool(Component&)> injector;
    std::unordered_map<uint64_t, std::pair<Ref<GameObject>, std::string>> ids;

    // The scene-file id of `go`, else "#<instanceId>".
    std::string IdOf(const GameObject& go) const;
    // The live object with that id (a scene-file id or "#<instanceId>"), or null.
    GameObject* Find(World& world, std::string_view id) const;
    void Remember(GameObject& go, std::string id);
    // Drops entries of destroyed objects.
    void Prune();
};

ReflectState& StateOf(World& world);

// Writes references in the standard form, naming objects with `idOf`.
RefWriter StandardRefWriter(std::function<std::string(const GameObject&)> idOf);

// The component a reference on `go` means: the first of type spec.component when given
// (which must also be of the field's type), else the first of the field's type.
// Null with `error` set when there is none.
Component* PickComponent(const GameObject& go, const RefSpec& spec, const ValueType& type, std::string& error);

// Runs the injector on `c` and checks its required fields. Returns an empty string, or
// the fault ("Class.field: required Interface is not bound").
std::string Inject(Component& c, const std::function<bool(Component&)>& injector);

}  // namespace engine::reflect_detail
