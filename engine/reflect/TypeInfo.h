#pragma once
// Runtime descriptions of component types: the registry that maps a type name to its
// factory, base type, fields, methods callable by name and injected fields. Scene
// loading, cloning, injection and the trace's inspector all read these descriptions.
// Descriptions are built once, at registration (static initialisation), and never
// change afterwards; reading them needs no World.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/reflect/Inject.h"

namespace engine {
enum class InstancePolicy;
}

namespace engine {

class Component;
class Object;
struct EnumInfo;
struct RecordInfo;

enum class FieldKind {
    Bool, Int, Float, Double, String, Enum, Vec2, Vec3, Quat, Color, Asset,
    List, Record, ObjectRef, ComponentRef, TransformRef,
};
const char* FieldKindName(FieldKind kind);

// How one C++ value type is read, written and shown. One instance per C++ type.
// The operations work on an untyped pointer to a value of that type.
struct ValueType {
    FieldKind kind;
    std::string name;  // "float", the enum's or record's name, the referenced component type

    // List: element type and element access (a callback, so std::vector<bool> works).
    const ValueType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void (*listVisit)(void* list, size_t index, void (*fn)(void* element, void* ctx), void* ctx) = nullptr;

    // Enum: member table and value access as a 64-bit integer.
    const EnumInfo* enumInfo = nullptr;
    int64_t (*enumGet)(const void* value) = nullptr;
    void (*enumSet)(void* value, int64_t v) = nullptr;

    // Record: its field list, built on first use (so a record may contain a list of itself).
    const RecordInfo& (*record)() = nullptr;
    // Record: its own check of a read value ("" when sound), from `static std::string
    // Check(const R&)`; null for records without one.
    std::string (*check)(const void* value) = nullptr;

    // References. refGet returns the referenced GameObject (object and transform
    // references) or Component (component references), or null. refSet stores `target`
    // (null clears) and returns false when it is not of the referenced type.
    // refTargetRegistered: the referenced component type is registered under `name`,
    // so a reference can be checked against scene data without building it.
    Object* (*refGet)(const void* value) = nullptr;
    bool (*refSet)(void* value, Object* target) = nullptr;
    bool (*refAccepts)(const Component& candidate) = nullptr;
    bool refTargetRegistered = false;
};

// One described field: its name and where it lives in its owner (a Component for
// component fields, the record itself for record fields).
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> access;
    std::string declaredIn;  // the type whose Describe listed it
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view name) const;
};

// The verdict of a component check: empty `field` when the values are sound, else the
// field at fault and what is wrong with it.
struct CheckResult {
    std::string field;
    std::string message;
};
using ComponentCheck = std::function<CheckResult(const Component&)>;

// The argument of a method called by name.
using MethodArg = std::variant<int, float, std::string, bool>;
enum class MethodArgKind { None, Int, Float, String, Bool };
const char* MethodArgKindName(MethodArgKind kind);

struct MethodInfo {
    std::string name;
    MethodArgKind arg = MethodArgKind::None;
    // Calls the method with `arg` already converted to the method's argument kind.
    std::function<void(Component&, const MethodArg& arg)> call;
    std::string declaredIn;
};

// A static single-instance slot declared in Describe, with its policy.
struct InstanceSlot {
    InstancePolicy policy;
    // Before Awake: false when this copy is refused (its object is being destroyed).
    std::function<bool(Component&)> claim;
    // Before OnDestroy: empties the slot if it holds this component.
    std::function<void(Component&)> release;
    std::string declaredIn;
};

class TypeInfo {
public:
    TypeInfo(std::string name, std::string baseName, std::type_index type)
        : name_(std::move(name)), baseName_(std::move(baseName)), type_(type) {}

    const std::string& name() const { return name_; }
    // The nearest registered base type, or "Component".
    const std::string& baseName() const { return baseName_; }
    std::type_index type() const { return type_; }
    // False for abstract types (their fields are still described, for derived types).
    bool creatable() const { return static_cast<bool>(factory_); }
    // A new, unattached instance; null for abstract types.
    std::unique_ptr<Component> Create() const;

    // Base classes' entries come first.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const std::vector<InjectField>& injectFields() const { return injectFields_; }
    const std::vector<InstanceSlot>& instanceSlots() const { return instanceSlots_; }
    // Checks of loaded values (base classes' first), run by scene loading and checking
    // on the values a file gives, before any game code runs.
    const std::vector<ComponentCheck>& checks() const { return checks_; }
    // True when loading must read values into a scratch instance to check them (the type
    // or one of its field types has a check).
    bool hasValueChecks() const;

    const FieldInfo* FindField(std::string_view name) const;
    // The most derived method of that name.
    const MethodInfo* FindMethod(std::string_view name) const;
    // True when this type is `typeName` or derives from it ("Component" always matches).
    bool IsA(std::string_view typeName) const;

    // ---- Filled by the describers at registration.
    void SetFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void AddField(FieldInfo f);
    void AddMethod(MethodInfo m) { methods_.push_back(std::move(m)); }
    void AddInjectField(InjectField f) { injectFields_.push_back(std::move(f)); }
    void AddInstanceSlot(InstanceSlot s) { instanceSlots_.push_back(std::move(s)); }
    void AddCheck(ComponentCheck c) { checks_.push_back(std::move(c)); }

private:
    std::string name_;
    std::string baseName_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<InjectField> injectFields_;
    std::vector<InstanceSlot> instanceSlots_;
    std::vector<ComponentCheck> checks_;
};

// Process-wide: component types are facts of the program, not of a run.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Takes ownership. A second type under a taken name is refused and remembered as a
    // registration problem.
    void Add(std::unique_ptr<TypeInfo> info);
    // Remembers a description fault found at registration (a duplicate field name).
    void AddProblem(std::string problem) { problems_.push_back(std::move(problem)); }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered description of the component's dynamic type, or null.
    const TypeInfo* Find(const Component& component) const;
    // Sorted by name.
    std::vector<const TypeInfo*> All() const;
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::vector<std::string> problems_;
};

// Calls the method registered as `name` on the component's type. An int argument
// converts to a float method and back (truncating); other kinds must match. A method
// that takes an argument gets its default value (0, "", false) when none is given; an
// argument to a method without one is ignored.
// Returns false when the type is not registered or has no such method (nothing is
// logged: the caller knows whether that is a fault), and false after an error line
// when the argument cannot be converted.
bool InvokeMethod(Component& component, std::string_view name, std::optional<MethodArg> arg = std::nullopt);

// Human-readable name of a C++ type (demangled).
std::string ReadableTypeName(std::type_index type);

}  // namespace engine
