#pragma once
// Reading scene files as written, for the scene checks that look past one field: the
// objects of a document, children included, their component entries and those entries'
// fields, and whether an entry's registered type is (or derives from) a given type.
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::scene_json {

// The "objects" array of a scene document; an empty array when it has none.
const nlohmann::json& Objects(const nlohmann::json& doc);
// Calls `visit(object)` for every object entry of `objects`, children included, in file order.
void EachObject(const nlohmann::json& objects, const std::function<void(const nlohmann::json&)>& visit);
// Calls `visit(component)` for every component entry of `object`.
void EachComponent(const nlohmann::json& object, const std::function<void(const nlohmann::json&)>& visit);
// True when the component entry names a registered type that is `base` or derives from it.
bool IsA(const nlohmann::json& component, std::string_view base);
// The component entry's "fields" object, or null when it has none.
const nlohmann::json* Fields(const nlohmann::json& component);

}  // namespace engine::scene_json
