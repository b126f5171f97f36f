#pragma once
// Reading and writing described values as JSON. Internal to engine/reflect: the .cpp
// files of the loader, the cloner and the field dump include it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace engine::reflect_detail {

using json = nlohmann::json;

// Turns the JSON of a reference into its target. `out` may stay null in check mode
// (validation without objects). Returns false with `error` set.
class RefReader {
public:
    virtual ~RefReader() = default;
    virtual bool Resolve(const json& ref, const ValueType& type, Object*& out, std::string& error) = 0;
};

// Writes a reference to `target` (a GameObject for object and transform refs, a
// Component for component refs).
using RefWriter = std::function<json(const Object& target, const ValueType& type)>;

struct ReadError {
    std::vector<std::string> path;  // innermost last after Join: "gameModes[2].mode"
    std::string message;
    std::string Where() const;
};

// Reads `j` as a value of `type` into `target`; a null target checks only.
bool ReadValue(const json& j, const ValueType& type, void* target, RefReader& refs, ReadError& err);
json WriteValue(const void* value, const ValueType& type, const RefWriter& refs);

// Reads a component's "fields" object. Every key must be a described field.
bool ReadFields(const json& fields, const TypeInfo& type, Component* target, RefReader& refs, ReadError& err);
json WriteFields(const Component& component, const TypeInfo& type, const RefWriter& refs);

// The standard reference forms {"ref": id} and {"ref": id, "component": Type}; null
// clears. Returns false with `error` for any other shape.
struct RefSpec {
    bool null = true;
    std::string id;
    std::string component;  // empty when not given
};
bool ParseRef(const json& j, const ValueType& type, RefSpec& out, std::string& error);

// A float as JSON with its shortest decimal form (0.1f is written 0.1, not 0.100000001).
json FloatJson(float f);

// A relative path inside the assets folder: not absolute, no "..", no backslashes.
bool IsSafeAssetPath(const std::string& path);

// "JSON string", "number" ... for error messages.
std::string DescribeJson(const json& j);

}  // namespace engine::reflect_detail
