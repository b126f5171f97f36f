#pragma once
// Field values of one component as JSON, in the scene-file form, and the list of every
// registered type. The same descriptions drive scene loading, cloning and the trace's
// inspector.
#include <iosfwd>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;

// Every described field of the component, base classes first, as scene "fields".
// References name objects by their scene-file id where the object came from a scene
// file of the current world, else by "#<instanceId>"; null references are null.
// An unregistered component type gives an empty object.
nlohmann::json DumpFields(const Component& component);

// Sets the fields named in `fields` (others keep their values); references are
// resolved as DumpFields names them, in the current world. Every key must be a
// described field and every value of the field's kind. On the first fault it logs
// one error line (the type, the object and the field) and returns false; fields read
// before the fault keep their new values.
[[nodiscard]] bool LoadFields(Component& component, const nlohmann::json& fields);

// `nivalor --describe-types`: every registered type with its base, its static instance
// and policy, fields (name and kind), injected fields and methods callable by name, sorted by type name, followed
// by any registration problems (a duplicate name or field).
void DescribeTypes(std::ostream& out);

}  // namespace engine
