#pragma once
// The dependency-injection container: bindings of interfaces to single instances, and
// the injection of service pointers into the fields that components (and plain service
// classes) mark for it.
//
// A binding ties one or more interfaces to one instance, made either
//   - from a template: an object (usually kept inactive in the project context) that
//     carries the providing component. The container copies the template once, when it
//     starts (InstantiateTemplates), keeps the copy across scene loads and hands out
//     the copy's component; or
//   - from a class: a plain object (or a component on a new object) constructed the
//     first time something asks for one of its interfaces.
// Every instance is registered before its own fields are injected, so two services
// whose fields point at each other resolve (A is made, A's field asks for B, B is made,
// B's field finds A).
//
//     c.Bind<ICloudStorageManager, ICloudStorageCallbacks>().FromTemplate(storageManager);
//     c.Bind<IVarnholtFactory>().FromClass<FactoryDI>();
//
// Binding an interface that is already bound is refused and remembered as an error
// (bindErrors()); the project context fails start-up with it. The container binds
// itself as `Container`, so a service may ask for it, and installs itself as its
// world's injector (engine/reflect SetInjector). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Inject.h"

namespace engine {

class Container;
class World;
class Transform;

// The outcome of a container step: ok, or one line per problem found.
struct [[nodiscard]] DiResult {
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
    // The problems, one per line.
    std::string message() const;
    void Add(std::string error) { errors.push_back(std::move(error)); }
    void Append(const DiResult& other) { errors.insert(errors.end(), other.errors.begin(), other.errors.end()); }
};

// Inject fields of a plain (non-component) service class. Such a class lists them in
//     static void Describe(engine::InjectDescriber<FactoryDI>& f) {
//         f.inject("diContainer", &FactoryDI::diContainer, engine::InjectMode::Required);
//     }
// Components list theirs through the type registry instead (TypeDescriber::inject).
struct PlainInjectField {
    std::string name;
    std::type_index interface;
    InjectMode mode;
    std::function<void(void* owner, void* instance)> assign;  // instance is exactly an `Interface*` as void*
};

template <class T>
class InjectDescriber {
public:
    explicit InjectDescriber(std::vector<PlainInjectField>& out) : out_(out) {}
    template <class I, class C>
        requires std::is_base_of_v<C, T>
    void inject(std::string_view name, I* C::*member, InjectMode mode) {
        out_.push_back(PlainInjectField{std::string(name), std::type_index(typeid(I)), mode,
                                        [member](void* owner, void* instance) {
                                            static_cast<T*>(owner)->*member = static_cast<I*>(instance);
                                        }});
    }

private:
    std::vector<PlainInjectField>& out_;
};

namespace di_detail {

template <class T>
concept PlainInjectable = requires(InjectDescriber<T>& d) { T::Describe(d); };

// Turns a pointer to the concrete type into a pointer to interface I, through the
// concrete type (never a reinterpretation of one pointer as another).
template <class Concrete, class I>
void* CastTo(void* concrete) {
    return static_cast<void*>(static_cast<I*>(static_cast<Concrete*>(concrete)));
}

std::string TypeLabel(std::type_index type);

}  // namespace di_detail

using InjectFn = std::function<bool(Component&)>;

template <class... Is>
class BindingBuilder;

class Container {
public:
    explicit Container(World& world);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    World& world() const { return *world_; }

    // Starts a binding of the interfaces Is...; finish it with FromClass or FromTemplate.
    template <class... Is>
    [[nodiscard]] BindingBuilder<Is...> Bind() {
        static_assert(sizeof...(Is) > 0, "Bind needs at least one interface");
        return BindingBuilder<Is...>(*this);
    }

    // The instance bound to I, made now if it does not exist yet; null when I is not
    // bound, when its instance could not be made or when it has been destroyed.
    template <class I>
    I* Resolve() {
        return static_cast<I*>(Resolve(std::type_index(typeid(I))));
    }
    // The instance bound to `interface` as exactly an `Interface*` cast to void*.
    void* Resolve(std::type_index interface);
    bool IsBound(std::type_index interface) const { return byInterface_.count(interface) != 0; }
    template <class I>
    bool IsBound() const {
        return IsBound(std::type_index(typeid(I)));
    }

    // Fills every inject field of the component's registered type (base classes
    // first). A required field whose interface is unbound (or whose service could not be
    // made) is an error naming the class, the field and the interface; an optional one
    // stays as it is. A type without a registration has nothing to inject.
    DiResult InjectInto(Component& component);

    // Makes every template-made service that does not exist yet, in binding order.
    // Each copy is a root of the process scene, active even when its template is not
    // (a template is kept inactive so that it does not run as a service itself).
    // Call it inside a build batch so that the services wake only after injection.
    DiResult InstantiateTemplates();

    // A new copy of `original` (see TryInstantiate) under `parent`, or a root of the
    // active scene, with every marked field of its components injected before they
    // wake. Null, with the problems logged and added to `result` when given, when the
    // copy or its injection fails; then nothing of the copy is left.
    GameObject* InstantiateInjected(GameObject& original, Transform* parent = nullptr, DiResult* result = nullptr);

    // What the scene loader calls for every new component of a scene, prefab or copy
    // built in this world (installed as the world's injector when the container is
    // made): InjectInto, logging the problems; false fails the build.
    bool InjectForBuild(Component& component);

    // Names the installer whose bindings follow, for messages ("" when none).
    void SetInstaller(std::string name) { installer_ = std::move(name); }
    // Problems met while binding (an interface bound twice), in the order found.
    const std::vector<std::string>& bindErrors() const { return bindErrors_; }

    // True when the service bound to `interface` exists already.
    bool IsMade(std::type_index interface) const;

private:
    template <class... Is>
    friend class BindingBuilder;

    enum class Source { Self, Class, Template };
    // The providing component of a template copy, and the same object as the concrete
    // bound type (as void*).
    struct Picked {
        Component* component = nullptr;
        void* concrete = nullptr;
    };
    enum class State { Unmade, Creating, Made, Failed };

    struct Binding {
        Source source = Source::Class;
        std::vector<std::type_index> interfaces;
        std::vector<void* (*)(void*)> casts;  // parallel to interfaces
        std::string concrete;                 // for messages
        std::string installer;
        State state = State::Unmade;

        // Class-made: constructs the instance (into `instance` / `owned` / `component`).
        std::function<void(Container&, Binding&)> construct;
        // Class-made plain objects: their inject fields.
        std::vector<PlainInjectField> plainFields;
        // Template-made: the template object and the pick of the providing component.
        Ref<GameObject> templateObject;
        bool templateGiven = false;
        std::function<Picked(GameObject& copy)> pick;

        void* instance = nullptr;  // the concrete type, as void*
        Ref<Component> component;  // set when the instance is a component
        std::shared_ptr<void> owned;
    };

    struct Lookup {
        void* instance = nullptr;
        bool bound = false;
    };

    void Add(Binding binding);
    Lookup Find(std::type_index interface, DiResult& result);
    void Make(Binding& b, DiResult& result);
    void MakeFromTemplate(Binding& b, DiResult& result);
    DiResult InjectPlain(Binding& b);
    void* Alive(const Binding& b) const;
    // A new root object of the process scene for a class-made component service.
    GameObject& MakeServiceObject(const std::string& name);

    // Copies `original` (see TryInstantiate) with `inject` in place of the usual
    // injection for the copy's components.
    GameObject* CopyWith(GameObject& original, Transform* parent, const InjectFn& inject);

    World* world_;
    const InjectFn* copyInjector_ = nullptr;  // the copy in progress, innermost first
    std::string installer_;
    std::vector<std::string> bindErrors_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<std::type_index, std::pair<Binding*, size_t>> byInterface_;
    std::vector<Binding*> madeOrder_;  // plain objects are freed newest first
};

template <class... Is>
class BindingBuilder {
public:
    explicit BindingBuilder(Container& c) : container_(c) {}

    // One instance of Impl, constructed (default constructor) at the first request for
    // any of the interfaces. A component Impl gets an object of its own in the process
    // scene.
    template <class Impl>
    void FromClass() {
        static_assert((std::is_convertible_v<Impl*, Is*> && ...), "the class does not implement every bound interface");
        static_assert(std::is_default_constructible_v<Impl>, "a class-made service needs a default constructor");
        Container::Binding b = Start<Impl>(Container::Source::Class);
        if constexpr (std::is_base_of_v<Component, Impl>) {
            b.construct = [](Container& c, Container::Binding& self) {
                GameObject& go = c.MakeServiceObject(self.concrete);
                Impl& impl = go.AddComponent<Impl>();
                self.instance = &impl;
                self.component.Reset(&impl);
            };
        } else {
            if constexpr (di_detail::PlainInjectable<Impl>) {
                InjectDescriber<Impl> d(b.plainFields);
                Impl::Describe(d);
            }
            b.construct = [](Container&, Container::Binding& self) {
                auto owned = std::make_shared<Impl>();
                self.instance = owned.get();
                self.owned = std::move(owned);
            };
        }
        container_.Add(std::move(b));
    }

    // The component of type C (the declared type of the template field) on a copy of
    // the template's object. A null template is met when the container starts.
    template <class C>
    void FromTemplate(C* templateComponent) {
        static_assert(std::is_base_of_v<Component, C>, "a template is named by the component it carries");
        static_assert((std::is_convertible_v<C*, Is*> && ...), "the template's component does not implement every bound interface");
        Container::Binding b = Start<C>(Container::Source::Template);
        b.templateGiven = templateComponent != nullptr;
        if (templateComponent) b.templateObject.Reset(&templateComponent->gameObject());
        b.pick = [](GameObject& copy) {
            C* c = copy.GetComponent<C>();
            return Container::Picked{c, static_cast<void*>(c)};
        };
        container_.Add(std::move(b));
    }
    template <class C>
    void FromTemplate(const Ref<C>& templateComponent) {
        FromTemplate<C>(templateComponent.get());
    }

private:
    template <class Concrete>
    Container::Binding Start(Container::Source source) {
        Container::Binding b;
        b.source = source;
        b.interfaces = {std::type_index(typeid(Is))...};
        b.casts = {&di_detail::CastTo<Concrete, Is>...};
        b.concrete = di_detail::TypeLabel(std::type_index(typeid(Concrete)));
        return b;
    }
    Container& container_;
};

}  // namespace engine
