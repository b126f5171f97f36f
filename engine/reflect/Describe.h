/*
 * Turns the static Describe functions of components and records into run-time descriptions with
 * the C++ types erased. RegisterComponent creates one TypeInfo, and DescribeChain passes it
 * through the Describe of each described class from the base down, wrapped in a TypeDescriber for
 * that class. Each field call asks ValueTypeOf for the description of its C++ type, which is built
 * once, kept in a function-local static and shared by address. Records are described later, on the
 * first call of RecordInfoOf. Accessors take the owner as void*, so callers must pass the exact
 * pointer type that the accessor casts back from.
 */
#pragma once
// Describing component types, records and their fields.
//
//     class DoorBehaviour : public engine::Component {
//         NIVALOR_COMPONENT(DoorBehaviour, engine::Component)
//     public:
//         float noiseRadius = 4.f;
//         static inline engine::Ref<DoorBehaviour> instance;
//         static void Describe(engine::TypeDescriber<DoorBehaviour>& f) {
//             f.instance(&DoorBehaviour::instance, engine::InstancePolicy::LatestWins);
//             f.field("noiseRadius", &DoorBehaviour::noiseRadius);
//             f.method("Open", &DoorBehaviour::Open);
//         }
//         void Open();
//     };
//     // DoorBehaviour.cpp
//     NIVALOR_REGISTER_COMPONENT(DoorBehaviour)
//
// The registry runs the base class's Describe before the derived one, so a type lists
// only its own fields. Records are plain structs with
// `static void Describe(engine::RecordDescriber<R>&)`; enums need NIVALOR_ENUM.
//
// Every type with NIVALOR_COMPONENT must be registered with NIVALOR_REGISTER_COMPONENT
// in one .cpp file (abstract bases too): the macro pair defines typeName(), so a
// forgotten registration is a link error rather than a type the loader cannot find.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/reflect/Inject.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class T>
class TypeDescriber;
template <class T>
class RecordDescriber;

namespace reflect_detail {

// Matches std::vector with any allocator and exposes its element type. ValueTypeOf recurses on
// that element, so a list of lists needs no further code.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// A component type that carries its own NIVALOR_COMPONENT (not just a base's).
template <class T>
concept SelfDescribed = requires { typename T::NivalorSelf; } && std::is_same_v<typename T::NivalorSelf, T>;

// Holds when T::Describe accepts a RecordDescriber of T. A component's Describe takes a
// TypeDescriber instead, so a component held by value is not mistaken for a record.
template <class T>
concept Record = std::is_class_v<T> && requires(RecordDescriber<T>& d) { T::Describe(d); };

template <class T>
std::string TargetName() {
    // The test is for the type's own macro, because a class that only inherits NivalorSelf would
    // also inherit kNivalorTypeName and be shown under its base's name. Such a class gets its
    // run-time type name instead.
    if constexpr (std::is_same_v<T, Component>) return "Component";
    else if constexpr (SelfDescribed<T>) return std::string(T::kNivalorTypeName);
    else return ReadableTypeName(typeid(T));
}

}  // namespace reflect_detail

// Declared before ValueTypeOf because the two depend on each other: a record's value type holds
// this function, and running it describes the record's fields through ValueTypeOf.
template <class R>
const RecordInfo& RecordInfoOf();

// The value description of C++ type T; a static_assert names unsupported types.
template <class T>
const ValueType& ValueTypeOf() {
    // Initialised on the first call for T and then unchanged, so its address stays valid for
    // FieldInfo::type and ValueType::element to hold without owning it.
    static const ValueType vt = [] {
        using namespace reflect_detail;
        ValueType v{};
        if constexpr (std::is_same_v<T, bool>) v.kind = FieldKind::Bool, v.name = "bool";
        else if constexpr (std::is_same_v<T, int>) v.kind = FieldKind::Int, v.name = "int";
        else if constexpr (std::is_same_v<T, float>) v.kind = FieldKind::Float, v.name = "float";
        else if constexpr (std::is_same_v<T, double>) v.kind = FieldKind::Double, v.name = "double";
        else if constexpr (std::is_same_v<T, std::string>) v.kind = FieldKind::String, v.name = "string";
        else if constexpr (std::is_same_v<T, Vec2>) v.kind = FieldKind::Vec2, v.name = "Vec2";
        else if constexpr (std::is_same_v<T, Vec3>) v.kind = FieldKind::Vec3, v.name = "Vec3";
        else if constexpr (std::is_same_v<T, Quat>) v.kind = FieldKind::Quat, v.name = "Quat";
        else if constexpr (std::is_same_v<T, Color>) v.kind = FieldKind::Color, v.name = "Color";
        else if constexpr (std::is_same_v<T, AssetRef>) v.kind = FieldKind::Asset, v.name = "asset";
        else if constexpr (std::is_enum_v<T>) {
            // EnumInfoOf finds the table by argument-dependent lookup, so NIVALOR_ENUM has to
            // stand in the enum's own namespace for this to hold.
            static_assert(DescribedEnum<T>, "enum field without NIVALOR_ENUM in its namespace");
            v.kind = FieldKind::Enum;
            v.enumInfo = &EnumInfoOf<T>();
            v.name = v.enumInfo->name;
            v.enumGet = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            // Casts without checking membership. A number that is no member would be stored as it
            // is, so the caller must get it from EnumInfo::ValueOf or test it first.
            v.enumSet = [](void* p, int64_t x) { *static_cast<T*>(p) = static_cast<T>(x); };
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            v.kind = FieldKind::List;
            v.element = &ValueTypeOf<E>();
            v.name = "list";
            v.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            v.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            // Lends element i to fn as a pointer that is valid only during the call. The index is
            // not checked, so it must be below listSize.
            v.listVisit = [](void* p, size_t i, void (*fn)(void*, void*), void* ctx) {
                auto& list = *static_cast<T*>(p);
                // std::vector<bool> packs its elements into bits and has no bool to point at. The
                // element is copied out, passed to fn and written back, even when fn only read it.
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = list[i];
                    fn(&b, ctx);
                    list[i] = b;
                } else {
                    fn(&list[i], ctx);
                }
            };
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
            v.kind = FieldKind::ObjectRef;
            v.name = "GameObject";
            v.refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
            v.refSet = [](void* p, Object* o) {
                // dynamic_cast of null gives null, so a null object passes the next test and
                // clears the field. An object of the wrong type returns false and leaves the field
                // as it was.
                auto* go = dynamic_cast<GameObject*>(o);
                if (o && !go) return false;
                static_cast<T*>(p)->Reset(go);
                return true;
            };
        } else if constexpr (std::is_same_v<T, TransformRef>) {
            v.kind = FieldKind::TransformRef;
            v.name = "Transform";
            // A Transform is not an Object, so the reference travels as its GameObject in both
            // directions. refSet turns the object back into its Transform.
            v.refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->gameObject(); };
            v.refSet = [](void* p, Object* o) {
                auto* go = dynamic_cast<GameObject*>(o);
                if (o && !go) return false;
                static_cast<T*>(p)->Reset(go ? &go->transform() : nullptr);
                return true;
            };
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            static_assert(std::is_base_of_v<Component, C>, "Ref field to something that is neither a GameObject nor a Component");
            v.kind = FieldKind::ComponentRef;
            v.name = TargetName<C>();
            // True when v.name is a name from the registry's macros or plain Component. For other
            // targets, such as an interface class, v.name is only the readable run-time name and
            // cannot be looked up as a registered type.
            v.refTargetRegistered = std::is_same_v<C, Component> || SelfDescribed<C>;
            v.refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
            v.refSet = [](void* p, Object* o) {
                C* c = dynamic_cast<C*>(o);
                if (o && !c) return false;
                static_cast<T*>(p)->Reset(c);
                return true;
            };
            // Tests a candidate without touching the field, so a search through an object's
            // components can ask before it assigns.
            v.refAccepts = [](const Component& c) {
                if constexpr (std::is_same_v<C, Component>) return true;
                else return dynamic_cast<const C*>(&c) != nullptr;
            };
        } else if constexpr (Record<T>) {
            static_assert(std::is_default_constructible_v<T>, "records must be default-constructible");
            v.kind = FieldKind::Record;
            // Stores the function and does not call it. A record with a std::vector of itself
            // would otherwise enter RecordInfoOf again while its static is still being
            // initialised, which is undefined behaviour.
            v.record = &RecordInfoOf<T>;
            v.name = ReadableTypeName(typeid(T));
            // Check is optional: v.check is set only when T::Check takes a const T& and returns
            // something convertible to std::string.
            if constexpr (requires(const T& r) {
                              { T::Check(r) } -> std::convertible_to<std::string>;
                          })
                v.check = [](const void* p) -> std::string { return T::Check(*static_cast<const T*>(p)); };
        } else {
            // The condition depends on T, so it fails only when this branch is instantiated. A
            // plain false could reject the template for supported types too.
            static_assert(sizeof(T) == 0, "unsupported field type (see engine/reflect/Describe.h)");
        }
        return v;
    }();
    return vt;
}

template <class R>
class RecordDescriber {
public:
    explicit RecordDescriber(RecordInfo& info) : info_(info) {}

    // C is deduced separately from R because a pointer to an inherited member has the base's type:
    // &R::x is M Base::* when x is declared in Base. The constraint keeps out members of unrelated
    // classes.
    template <class M, class C>
        requires std::is_base_of_v<C, R>
    void field(std::string_view name, M C::*member) {
        const ValueType& type = ValueTypeOf<M>();
        // A repeated name is reported as a registry problem but not dropped, so both entries stay
        // in the list.
        for (const FieldInfo& f : info_.fields)
            if (f.name == name)
                TypeRegistry::Instance().AddProblem(info_.name + ": field '" + std::string(name) + "' described twice");
        info_.fields.push_back(FieldInfo{std::string(name), &type,
                                         [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); },
                                         info_.name});
    }

private:
    RecordInfo& info_;
};

template <class R>
const RecordInfo& RecordInfoOf() {
    // Runs Describe on the first call, not at registration, so a problem in a record's description
    // is reported only once something asks for its fields.
    static const RecordInfo info = [] {
        RecordInfo r;
        r.name = ReadableTypeName(typeid(R));
        RecordDescriber<R> d(r);
        R::Describe(d);
        return r;
    }();
    return info;
}

// Collects one class's part of a shared TypeInfo. T is the class whose Describe is running, not
// the class being registered, which is how inherited entries keep the name of their declaring
// type.
template <class T>
class TypeDescriber {
public:
    explicit TypeDescriber(TypeInfo& info) : info_(info) {}

    // A field set from scene data, dumped, cloned and shown by the inspector.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    void field(std::string_view name, M C::*member) {
        const ValueType& type = ValueTypeOf<M>();
        info_.AddField(FieldInfo{std::string(name), &type,
                                 [member](void* owner) -> void* {
                                     // The void* must have been made from a Component*. Going
                                     // through Component lets static_cast adjust the address when
                                     // T has several bases; a direct cast from void* to T* would
                                     // skip that adjustment and could reach the wrong memory.
                                     return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
                                 },
                                 std::string(ownName())});
    }

    // A service pointer filled by the DI container in the build phase.
    template <class I, class C>
        requires std::is_base_of_v<C, T>
    void inject(std::string_view name, I* C::*member, InjectMode mode) {
        // The key is the interface type I, not the class of the service. The void* has to come
        // from an I*, because the cast back applies no base-class offset.
        info_.AddInjectField(InjectField{
            std::string(name), std::type_index(typeid(I)), mode,
            [member](Component& c, void* instance) { static_cast<T&>(c).*member = static_cast<I*>(instance); },
            [member](const Component& c) { return static_cast<const T&>(c).*member != nullptr; }});
    }

    // The type's static single instance (`static inline engine::Ref<T> instance`) and
    // what a newer copy does; see engine/core/Instance.h. Derived types inherit it.
    template <class C>
        requires std::is_base_of_v<C, T>
    void instance(Ref<C>* slot, InstancePolicy policy) {
        // The lambdas keep the address of the slot, so it must have static storage. With a slot
        // declared in a base C, derived components share that one slot, since T converts to C.
        info_.AddInstanceSlot(InstanceSlot{
            policy,
            [slot, policy](Component& c) { return RegisterInstance<C>(*slot, static_cast<T&>(c), policy); },
            [slot](Component& c) { ClearInstance<C>(*slot, static_cast<T&>(c)); }, std::string(ownName())});
    }

    // A check of the values scene data gave (`fn(const T&)` returns CheckResult: an
    // empty field when sound). Loading and --check-scenes fail on a fault with the field.
    template <class F>
    void check(F fn) {
        info_.AddCheck([fn](const Component& c) -> CheckResult { return fn(static_cast<const T&>(c)); });
    }

    // A method callable by name: void(), void(int), void(float), void(std::string), void(bool).
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)()) {
        // The parameter type of the member function picks the overload, and that overload fixes
        // the argument kind recorded with the name.
        add(name, MethodArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)(int)) {
        // std::get throws when the argument holds another type, so a caller must compare the value
        // with the method's MethodArgKind before the call.
        add(name, MethodArgKind::Int,
            [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)(float)) {
        add(name, MethodArgKind::Float,
            [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)(bool)) {
        add(name, MethodArgKind::Bool,
            [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)(std::string)) {
        add(name, MethodArgKind::String,
            [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void method(std::string_view name, void (C::*fn)(const std::string&)) {
        // A separate overload because the two member pointer types differ, but it records the same
        // String kind, so callers by name see no difference.
        add(name, MethodArgKind::String,
            [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }

private:
    static std::string_view ownName() { return T::kNivalorTypeName; }
    void add(std::string_view name, MethodArgKind kind, std::function<void(Component&, const MethodArg&)> call) {
        info_.AddMethod(MethodInfo{std::string(name), kind, std::move(call), std::string(ownName())});
    }
    TypeInfo& info_;
};

namespace reflect_detail {

// Recurses before it describes, so base fields come first: for SphereCollider the call for
// Collider finishes before radius is added. A class without NivalorSelf ends the walk.
template <class T>
void DescribeChain(TypeInfo& info) {
    if constexpr (SelfDescribed<T>) {
        DescribeChain<typename T::NivalorBase>(info);
        // A class without its own Describe still finds the inherited one by name, but that one
        // takes the base's describer. The test then fails and the base is not described a second
        // time.
        if constexpr (requires(TypeDescriber<T>& d) { T::Describe(d); }) {
            TypeDescriber<T> d(info);
            T::Describe(d);
        }
    } else if constexpr (requires { typename T::NivalorSelf; }) {
        // A plain class between described ones: continue at its nearest described base.
        DescribeChain<typename T::NivalorSelf>(info);
    }
}

template <class T>
std::string BaseName() {
    using B = typename T::NivalorBase;
    // Reads the name through NivalorSelf so that a plain class between two described ones is
    // skipped, matching the path DescribeChain takes.
    if constexpr (requires { typename B::NivalorSelf; }) return std::string(B::NivalorSelf::kNivalorTypeName);
    else return "Component";
}

}  // namespace reflect_detail

// Builds T's description (base classes first) and adds it to the registry.
template <class T>
bool RegisterComponent() {
    // Inheriting from a described class is not enough: the inherited kNivalorTypeName would
    // register this type under its base's name.
    static_assert(reflect_detail::SelfDescribed<T>, "NIVALOR_REGISTER_COMPONENT of a type without its own NIVALOR_COMPONENT");
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>(std::string(T::kNivalorTypeName), reflect_detail::BaseName<T>(),
                                           std::type_index(typeid(T)));
    // Abstract types and types without a default constructor are registered without a factory.
    // They can still be looked up and described, but not created by name.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->SetFactory([]() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    // Describes the bases afresh into this TypeInfo, so it does not matter whether they have been
    // registered yet. That order is unspecified between .cpp files.
    reflect_detail::DescribeChain<T>(*info);
    TypeRegistry::Instance().Add(std::move(info));
    // The value only gives the macro's namespace-scope constant an initialiser, which makes
    // registration run during static initialisation.
    return true;
}

}  // namespace engine

// Operands of ## are not expanded first, so the extra level is needed to turn __COUNTER__ into a
// number. With the counter at 3 the result is nivalorRegistered_3, which keeps several
// registrations in one .cpp file apart.
#define NIVALOR_REFLECT_CAT2(a, b) a##b
#define NIVALOR_REFLECT_CAT(a, b) NIVALOR_REFLECT_CAT2(a, b)

// Inside the class body, first: names the type and its base for the registry.
#define NIVALOR_COMPONENT(Type, BaseType)                        \
public:                                                          \
    using NivalorSelf = Type;                                    \
    using NivalorBase = BaseType;                                \
    static constexpr std::string_view kNivalorTypeName = #Type; \
    std::string_view typeName() const override;                  \
                                                                 \
private:

// In the type's .cpp file, at namespace scope (the type's namespace or a qualified name).
#define NIVALOR_REGISTER_COMPONENT(Type)                                               \
    std::string_view Type::typeName() const { return kNivalorTypeName; }              \
    namespace {                                                                        \
    [[maybe_unused]] const bool NIVALOR_REFLECT_CAT(nivalorRegistered_, __COUNTER__) = \
        ::engine::RegisterComponent<Type>();                                           \
    }
