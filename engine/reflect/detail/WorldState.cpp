/*
 * Links scene references to live objects. Remember records the id an object was loaded under, IdOf
 * and Find translate between objects and ids, and PickComponent narrows an object to the component
 * a reference means. Inject runs separately on a component and reports what stayed unbound.
 */
#include "engine/reflect/detail/WorldState.h"

#include <charconv>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::reflect_detail {

std::string ReflectState::IdOf(const GameObject& go) const {
    auto it = ids.find(go.instanceId());
    // The entry counts only if its Ref still leads to this very object; otherwise the "#" form is
    // used.
    if (it != ids.end() && it->second.first.get() == &go) return it->second.second;
    return "#" + std::to_string(go.instanceId());
}

GameObject* ReflectState::Find(World& world, std::string_view id) const {
    if (!id.empty() && id.front() == '#') {
        uint64_t n = 0;
        auto r = std::from_chars(id.data() + 1, id.data() + id.size(), n);
        // The whole rest must be a number that fits: "#12" is looked up, while "#", "#12x" and an
        // overflowing value give null.
        if (r.ec != std::errc() || r.ptr != id.data() + id.size()) return nullptr;
        GameObject* found = nullptr;
        world.VisitObjects(true, [&](GameObject& g) {
            if (g.instanceId() == n) found = &g;
            return found == nullptr;
        });
        return found;
    }
    // The map is keyed by instance id, so a scene id needs a scan. An entry whose object is gone
    // or going is passed over, and a later one with the same id can still match.
    for (auto& [key, entry] : ids)
        if (entry.second == id)
            if (GameObject* g = entry.first.get(); g && !g->destroyRequested()) return g;
    return nullptr;
}

void ReflectState::Remember(GameObject& go, std::string id) { ids[go.instanceId()] = {Ref<GameObject>(&go), std::move(id)}; }

void ReflectState::Prune() { std::erase_if(ids, [](auto& e) { return !e.second.first; }); }

ReflectState& StateOf(World& world) { return world.Service<ReflectState>(); }

RefWriter StandardRefWriter(std::function<std::string(const GameObject&)> idOf) {
    return [idOf = std::move(idOf)](const Object& target, const ValueType&) -> json {
        // A component is named by its owner's id plus its own type name; anything else must be a
        // GameObject for the cast below to be valid.
        if (auto* c = dynamic_cast<const Component*>(&target))
            return json{{"ref", idOf(c->gameObject())}, {"component", std::string(c->typeName())}};
        return json{{"ref", idOf(static_cast<const GameObject&>(target))}};
    };
}

Component* PickComponent(const GameObject& go, const RefSpec& spec, const ValueType& type, std::string& error) {
    const TypeRegistry& reg = TypeRegistry::Instance();
    for (auto& owned : go.components()) {
        Component& c = *owned;
        if (c.destroyRequested()) continue;
        if (!spec.component.empty()) {
            const TypeInfo* t = reg.Find(c);
            if (!t || !t->IsA(spec.component)) continue;
        }
        if (!type.refAccepts(c)) {
            // Without a named type the search moves on. With one, the first match decides, and an
            // unsuitable match is an error even if a later component would fit.
            if (spec.component.empty()) continue;
            error = "the " + spec.component + " on '" + spec.id + "' is not a " + type.name;
            return nullptr;
        }
        return &c;
    }
    error = "object '" + spec.id + "' has no " + (spec.component.empty() ? type.name : spec.component) + " component";
    return nullptr;
}

std::string Inject(Component& c, const std::function<bool(Component&)>& injector) {
    const TypeInfo* type = TypeRegistry::Instance().Find(c);
    const bool ok = injector ? injector(c) : true;
    // Required fields are checked even when the injector failed or is absent, so the message can
    // name the unbound field; the general failure comes last.
    if (type)
        for (const InjectField& f : type->injectFields())
            if (f.mode == InjectMode::Required && !f.isSet(c))
                return type->name() + "." + f.name + ": required " + ReadableTypeName(f.interface) + " is not bound";
    if (!ok) return std::string(c.typeName()) + ": injection failed";
    return {};
}

}  // namespace engine::reflect_detail
