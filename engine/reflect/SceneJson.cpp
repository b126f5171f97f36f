/*
 * Walks parsed scene JSON without building anything: a caller takes the object list from Objects,
 * visits it with EachObject, and asks IsA or Fields about the entries EachComponent hands over.
 * Malformed entries are skipped, not reported.
 */
#include "engine/reflect/SceneJson.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine::scene_json {

using nlohmann::json;

const json& Objects(const json& doc) {
    // Static, so the returned reference stays valid when the document has no list.
    static const json none = json::array();
    auto it = doc.find("objects");
    return it != doc.end() && it->is_array() ? *it : none;
}

void EachObject(const json& objects, const std::function<void(const json&)>& visit) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object()) continue;
        visit(o);
        // A parent is visited before its children; the contents of a prefab instance are not
        // expanded.
        if (auto children = o.find("children"); children != o.end()) EachObject(*children, visit);
    }
}

void EachComponent(const json& object, const std::function<void(const json&)>& visit) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (const json& c : *components)
        if (c.is_object()) visit(c);
}

bool IsA(const json& component, std::string_view base) {
    if (!component.is_object()) return false;
    const auto* info = TypeRegistry::Instance().Find(component.value("type", std::string()));
    return info && info->IsA(base);
}

const json* Fields(const json& component) {
    auto it = component.find("fields");
    return it != component.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace engine::scene_json
