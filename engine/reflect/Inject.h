#pragma once
// Descriptions of injected service fields. A component lists them in its Describe
// (f.inject(...)); the dependency-injection container reads TypeInfo::injectFields()
// and fills them in the build phase of a scene or a prefab instance, before Awake.
#include <functional>
#include <string>
#include <typeindex>

namespace engine {

class Component;

// Required: a build fails (naming the class, the field and the interface) when the
// field is still empty after injection. Optional: it may stay empty.
enum class InjectMode { Required, Optional };

struct InjectField {
    std::string name;
    std::type_index interface;
    InjectMode mode;
    std::function<void(Component&, void* instance)> assign;  // instance is exactly an `Interface*` as void*
    std::function<bool(const Component&)> isSet;
};

}  // namespace engine
