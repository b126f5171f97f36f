/*
 * Moves the described fields of one live component to and from JSON, and prints the type registry
 * as text. DumpFields and LoadFields look up the component's TypeInfo and leave the walk over the
 * fields to WriteFields and ReadFields. What they add is how references are named: by id when
 * writing, and through WorldRefReader in the current world when reading. The text listing reads
 * the registry alone and needs no world.
 */
#include "engine/reflect/Fields.h"

#include <ostream>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/detail/Codec.h"
#include "engine/reflect/detail/WorldState.h"

namespace engine {

using namespace reflect_detail;

namespace {

// Resolves ids the way DumpFields writes them, in the current world.
class WorldRefReader : public RefReader {
public:
    explicit WorldRefReader(World& world) : world_(world) {}
    // Returns true with out null for a null reference, and false with error filled when nothing
    // has the id. The two must stay distinct, since the first clears a field and the second is a
    // fault.
    bool Resolve(const json& j, const ValueType& type, Object*& out, std::string& error) override {
        RefSpec spec;
        if (!ParseRef(j, type, spec, error)) return false;
        out = nullptr;
        if (spec.null) return true;
        GameObject* go = StateOf(world_).Find(world_, spec.id);
        if (!go) {
            error = "no object with id '" + spec.id + "'";
            return false;
        }
        // Object and Transform references both yield the GameObject; the field's refSet takes the
        // Transform from it.
        if (type.kind != FieldKind::ComponentRef) {
            out = go;
            return true;
        }
        out = PickComponent(*go, spec, type, error);
        return out != nullptr;
    }

private:
    World& world_;
};

// Recurses through list elements, so a list of CollisionDetectionMode reads "list<enum
// CollisionDetectionMode {Discrete, Continuous}>".
std::string KindText(const ValueType& t) {
    switch (t.kind) {
        case FieldKind::Enum: {
            std::string s = "enum " + t.name + " {";
            for (size_t i = 0; i < t.enumInfo->names.size(); ++i) s += (i ? ", " : "") + t.enumInfo->names[i];
            return s + "}";
        }
        case FieldKind::List: return "list<" + KindText(*t.element) + ">";
        case FieldKind::Record: return "record " + t.name;
        case FieldKind::ObjectRef: return "ref<GameObject>";
        case FieldKind::ComponentRef: return "ref<" + t.name + ">";
        case FieldKind::TransformRef: return "ref<Transform>";
        default: return FieldKindName(t.kind);
    }
}

// Strips list layers first, so the fields of a record inside nested lists are printed too. A
// record can hold a list of itself, and the depth limit ends that recursion: depths 0 to 8 print,
// depth 9 returns.
void DescribeRecordFields(std::ostream& out, const ValueType& t, const std::string& indent, int depth) {
    const ValueType* v = &t;
    while (v->kind == FieldKind::List) v = v->element;
    if (v->kind != FieldKind::Record || depth > 8) return;
    for (const FieldInfo& f : v->record().fields) {
        out << indent << f.name << ": " << KindText(*f.type) << "\n";
        DescribeRecordFields(out, *f.type, indent + "  ", depth + 1);
    }
}

}  // namespace

nlohmann::json DumpFields(const Component& component) {
    const TypeInfo* type = TypeRegistry::Instance().Find(component);
    if (!type) return json::object();
    // A dump also works without a world. Objects are then named by instance id alone, for example
    // "#42".
    World* world = World::CurrentOrNull();
    auto idOf = [world](const GameObject& go) {
        return world ? StateOf(*world).IdOf(go) : "#" + std::to_string(go.instanceId());
    };
    return WriteFields(component, *type, StandardRefWriter(idOf));
}

bool LoadFields(Component& component, const nlohmann::json& fields) {
    const TypeInfo* type = TypeRegistry::Instance().Find(component);
    const std::string where = std::string(component.typeName()) + " on object '" + component.gameObject().name() + "'";
    if (!type) {
        Log::Error("LoadFields: " + where + ": the component type is not registered");
        return false;
    }
    // Unlike the dump, loading needs a current world, because ids can only be resolved inside one.
    WorldRefReader refs(World::Current());
    ReadError err;
    if (!ReadFields(fields, *type, &component, refs, err)) {
        Log::Error("LoadFields: " + where + ": " + err.Where() + ": " + err.message);
        return false;
    }
    return true;
}

void DescribeTypes(std::ostream& out) {
    const TypeRegistry& reg = TypeRegistry::Instance();
    for (const TypeInfo* t : reg.All()) {
        out << t->name() << " : " << t->baseName() << (t->creatable() ? "" : " (abstract)") << "\n";
        for (const InstanceSlot& s : t->instanceSlots()) {
            out << "  instance: " << EnumName(s.policy);
            // Shown only for inherited entries, where the declaring type differs from the listed
            // one.
            if (s.declaredIn != t->name()) out << "  (from " << s.declaredIn << ")";
            out << "\n";
        }
        for (const FieldInfo& f : t->fields()) {
            out << "  " << f.name << ": " << KindText(*f.type);
            if (f.declaredIn != t->name()) out << "  (from " << f.declaredIn << ")";
            out << "\n";
            DescribeRecordFields(out, *f.type, "    ", 0);
        }
        for (const InjectField& f : t->injectFields())
            out << "  inject " << f.name << ": " << ReadableTypeName(f.interface)
                << (f.mode == InjectMode::Required ? " (required)" : " (optional)") << "\n";
        for (const MethodInfo& m : t->methods())
            out << "  method " << m.name << "(" << MethodArgKindName(m.arg) << ")\n";
    }
    // Must come after the loop: printing record fields may describe a record for the first time,
    // and a duplicate field found then is added to this same list.
    for (const std::string& p : reg.problems()) out << "problem: " << p << "\n";
}

}  // namespace engine
