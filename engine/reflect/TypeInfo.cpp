/*
 * Keeps the process-wide table of component descriptions and answers lookups in it by name or by
 * C++ type. A TypeInfo goes to TypeRegistry::Add, which owns it from then on; faults met on the
 * way collect as problem strings instead of stopping registration. A name then leads through Find
 * to a TypeInfo, and from there to its factory, fields or methods. IsA goes back to the registry
 * for each base name, so its answers count on the bases being registered by then. InvokeMethod
 * joins these steps: component to description, description to method, argument converted, call
 * made.
 */
#include "engine/reflect/TypeInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Enum.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vec2: return "Vec2";
        case FieldKind::Vec3: return "Vec3";
        case FieldKind::Quat: return "Quat";
        case FieldKind::Color: return "Color";
        case FieldKind::Asset: return "asset";
        case FieldKind::List: return "list";
        case FieldKind::Record: return "record";
        case FieldKind::ObjectRef: return "object ref";
        case FieldKind::ComponentRef: return "component ref";
        case FieldKind::TransformRef: return "transform ref";
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new kind has no case.
    return "?";
}

const char* MethodArgKindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::None: return "";
        case MethodArgKind::Int: return "int";
        case MethodArgKind::Float: return "float";
        case MethodArgKind::String: return "string";
        case MethodArgKind::Bool: return "bool";
    }
    return "?";
}

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    // With null buffers the demangler allocates the result with malloc, so it must be released
    // with free, which also accepts the null of a failed call. The raw name is the fallback.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

// ---- Enums ---------------------------------------------------------------------------

const std::string* EnumInfo::NameOf(int64_t value) const {
    // Members that share a value resolve to the one declared first. The index is good for both
    // vectors because MakeEnumInfo gives them the same length.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return &names[i];
    return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view member) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == member) return values[i];
    return std::nullopt;
}

// Splits the member list at commas and pairs names with values by position. " A, B," with {0, 5}
// gives A=0 and B=5: blanks are trimmed and the empty part after the last comma is dropped.
EnumInfo MakeEnumInfo(std::string_view enumName, std::string_view memberList, std::vector<int64_t> values) {
    EnumInfo info;
    info.name = std::string(enumName);
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
        return s;
    };
    while (!memberList.empty()) {
        size_t comma = memberList.find(',');
        std::string_view part = trim(memberList.substr(0, comma));
        if (!part.empty()) info.names.emplace_back(part);
        if (comma == std::string_view::npos) break;
        memberList.remove_prefix(comma + 1);
    }
    info.values = std::move(values);
    // Forces one name per value: surplus names are cut, missing ones become empty strings.
    info.names.resize(info.values.size());
    return info;
}

// ---- Records and types ---------------------------------------------------------------

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Calling an empty std::function would throw, so a type without a factory gives null.
std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields_)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    // Searches from the back: base entries come first, so a redeclared name finds the derived
    // method. AddMethod keeps both entries, unlike AddField.
    for (auto it = methods_.rbegin(); it != methods_.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

namespace {
bool ValueHasCheck(const ValueType& t, int depth) {
    // A record holding a list of itself would recurse for ever. List and record steps both count,
    // so such a record uses two levels per round.
    if (depth > 16) return false;
    if (t.check) return true;
    if (t.kind == FieldKind::List && t.element) return ValueHasCheck(*t.element, depth + 1);
    if (t.kind == FieldKind::Record && t.record)
        for (const FieldInfo& f : t.record().fields)
            if (ValueHasCheck(*f.type, depth + 1)) return true;
    return false;
}
}  // namespace

bool TypeInfo::hasValueChecks() const {
    if (!checks_.empty()) return true;
    for (const FieldInfo& f : fields_)
        if (ValueHasCheck(*f.type, 0)) return true;
    return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // Answered up front, because the walk below stops at a base named "Component" without looking
    // it up.
    if (typeName == "Component") return true;
    const TypeInfo* t = this;
    // The limit ends the walk even if base names form a loop; an unregistered base ends it through
    // the null from Find.
    for (int depth = 0; t && depth < 64; ++depth) {
        if (t->name_ == typeName) return true;
        if (t->baseName_ == "Component") return false;
        t = TypeRegistry::Instance().Find(t->baseName_);
    }
    return false;
}

void TypeInfo::AddField(FieldInfo f) {
    // The first description of a name stays and the later one is dropped, with both declaring
    // types named in the problem.
    if (FindField(f.name)) {
        TypeRegistry::Instance().AddProblem(name_ + ": field '" + f.name + "' described twice (in " + f.declaredIn +
                                            " and " + FindField(f.name)->declaredIn + ")");
        return;
    }
    fields_.push_back(std::move(f));
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so static initialisers in other source files can register in whatever
    // order they run.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (Find(info->name())) {
        problems_.push_back("component type '" + info->name() + "' registered twice");
        return;
    }
    // The maps hold plain pointers, taken before the move below empties info. They stay valid when
    // types_ grows, since the vector moves the owners and not the descriptions.
    byName_.emplace(info->name(), info.get());
    byType_.emplace(info->type(), info.get());
    types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the dynamic type and the match is exact: an unregistered subclass yields null, not
// its base's description.
const TypeInfo* TypeRegistry::Find(const Component& component) const { return Find(std::type_index(typeid(component))); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    // types_ is in registration order, which can differ between builds; sorting makes the result
    // stable.
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name() < b->name(); });
    return out;
}

// ---- Methods by name -----------------------------------------------------------------

bool InvokeMethod(Component& component, std::string_view name, std::optional<MethodArg> arg) {
    const TypeInfo* type = TypeRegistry::Instance().Find(component);
    auto where = [&] {
        return std::string(component.typeName()) + "." + std::string(name) + " on '" +
               (component.gameObject().name()) + "'";
    };
    // An unknown method is the caller's to judge (a UI binding may try several
    // components of an object), so only a bad argument is logged here.
    const MethodInfo* m = type ? type->FindMethod(name) : nullptr;
    if (!m) return false;
    // Each case must leave the alternative that matches m->arg in here, which is why the defaults
    // are typed: 0.f for a float, an empty std::string for a string. An Int method given 2.7f
    // receives 2.
    MethodArg value;
    bool ok = true;
    switch (m->arg) {
        case MethodArgKind::None: value = 0; break;
        case MethodArgKind::Int:
            if (!arg) value = 0;
            else if (auto* i = std::get_if<int>(&*arg)) value = *i;
            else if (auto* f = std::get_if<float>(&*arg)) value = static_cast<int>(*f);
            else ok = false;
            break;
        case MethodArgKind::Float:
            if (!arg) value = 0.f;
            else if (auto* f = std::get_if<float>(&*arg)) value = *f;
            else if (auto* i = std::get_if<int>(&*arg)) value = static_cast<float>(*i);
            else ok = false;
            break;
        case MethodArgKind::Bool:
            if (!arg) value = false;
            else if (auto* b = std::get_if<bool>(&*arg)) value = *b;
            else ok = false;
            break;
        case MethodArgKind::String:
            if (!arg) value = std::string();
            else if (auto* s = std::get_if<std::string>(&*arg)) value = *s;
            else ok = false;
            break;
    }
    if (!ok) {
        Log::Error("InvokeMethod " + where() + ": the argument does not convert to " + MethodArgKindName(m->arg));
        return false;
    }
    // Reached only with a converted argument, so a refused one never runs the method.
    m->call(component, value);
    return true;
}

}  // namespace engine
