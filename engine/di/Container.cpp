/*
 * Turns interface requests into single service instances, made on demand and wired by injection. A
 * request enters Find, which makes the bound service if it is still Unmade and casts it to the
 * asked interface. Make injects the new service's own fields, and that calls Find again, so one
 * request can build a whole graph; the state in each binding ends the recursion. Problems travel
 * up in a DiResult and are logged in Resolve, InstantiateInjected and InjectForBuild, while
 * InjectInto and InstantiateTemplates leave that to their caller.
 */
#include "engine/di/Container.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

std::string DiResult::message() const {
    std::string out;
    for (const std::string& e : errors) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

namespace di_detail {
// Prefers the registered name; interfaces without a registration fall back to a name derived from
// the type itself.
std::string TypeLabel(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->name();
    return ReadableTypeName(type);
}
}  // namespace di_detail

namespace {

// Opens a build batch for the lifetime of the guard, so that what is made inside wakes
// only after it has been injected (at once when no outer batch is open).
class BuildBatch {
public:
    explicit BuildBatch(World& w) : world_(w) { world_.BeginBuild(); }
    ~BuildBatch() { world_.EndBuild(); }
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

private:
    World& world_;
};

std::string Where(const std::string& installer) { return installer.empty() ? std::string() : " (bound by " + installer + ")"; }

}  // namespace

Container::Container(World& world) : world_(&world) {
    Binding self;
    self.source = Source::Self;
    self.interfaces = {std::type_index(typeid(Container))};
    self.casts = {&di_detail::CastTo<Container, Container>};
    self.concrete = "Container";
    // Starting as Made keeps Find from calling Make, which would need the construct function this
    // binding does not have.
    self.state = State::Made;
    self.instance = this;
    Add(std::move(self));
    SetInjector(world, [this](Component& c) { return InjectForBuild(c); });
}

Container::~Container() {
    // Plain services go newest first; component services belong to the world's objects.
    for (auto it = madeOrder_.rbegin(); it != madeOrder_.rend(); ++it) (*it)->owned.reset();
}

// All or nothing: one clash drops the whole binding, including its interfaces that were still
// free. The loops run on after a clash so that each one is reported.
void Container::Add(Binding binding) {
    binding.installer = installer_;
    bool clash = false;
    for (std::type_index i : binding.interfaces) {
        auto it = byInterface_.find(i);
        if (it == byInterface_.end()) continue;
        const Binding& first = *it->second.first;
        std::string who = installer_.empty() ? std::string("a second binding") : installer_;
        bindErrors_.push_back(who + " binds " + di_detail::TypeLabel(i) + " to " + binding.concrete +
                              ", but it is already bound to " + first.concrete + Where(first.installer));
        clash = true;
    }
    // Two equal interfaces in one Bind are a clash too.
    for (size_t a = 0; a < binding.interfaces.size(); ++a)
        for (size_t b = a + 1; b < binding.interfaces.size(); ++b)
            if (binding.interfaces[a] == binding.interfaces[b]) {
                bindErrors_.push_back(binding.concrete + ": " + di_detail::TypeLabel(binding.interfaces[a]) +
                                      " is named twice in one binding" + Where(installer_));
                clash = true;
            }
    if (clash) return;
    // A heap allocation per binding keeps its address fixed while bindings_ grows; byInterface_,
    // madeOrder_ and the references held during Make rely on that.
    auto owned = std::make_unique<Binding>(std::move(binding));
    Binding* b = owned.get();
    // The index k selects the matching cast later: after Bind of two interfaces, the second maps
    // to (b, 1) and uses casts[1].
    for (size_t k = 0; k < b->interfaces.size(); ++k) byInterface_.emplace(b->interfaces[k], std::make_pair(b, k));
    bindings_.push_back(std::move(owned));
}

// A component service that was destroyed stays Made, so it resolves to null from then on and is
// not made again.
void* Container::Alive(const Binding& b) const {
    if (b.state != State::Made) return nullptr;
    if (b.source == Source::Self || b.owned) return b.instance;
    return b.component.get() ? b.instance : nullptr;  // a destroyed service reads as gone
}

// Reads the state only: it makes nothing, and it stays true after a component service is
// destroyed.
bool Container::IsMade(std::type_index interface) const {
    auto it = byInterface_.find(interface);
    return it != byInterface_.end() && it->second.first->state == State::Made;
}

// An unbound interface gives null without a log entry, since Find reports no error for it.
void* Container::Resolve(std::type_index interface) {
    DiResult result;
    Lookup l = Find(interface, result);
    if (!result.ok()) Log::Error(result.message());
    return l.instance;
}

// The bound flag separates the two kinds of null: {null, false} means no binding, {null, true}
// means a binding without a usable instance. Callers choose their error text by it.
Container::Lookup Container::Find(std::type_index interface, DiResult& result) {
    auto it = byInterface_.find(interface);
    if (it == byInterface_.end()) return {};
    Binding& b = *it->second.first;
    // A Failed binding is not tried again, so its cause is reported by the first request and later
    // ones just get null.
    if (b.state == State::Unmade) Make(b, result);
    if (b.state == State::Creating) {
        // Only reachable from inside a constructor or a template copy before its
        // providing component exists: nothing to hand out yet.
        result.Add(di_detail::TypeLabel(interface) + ": asked for while its " + b.concrete + " is being made");
        return {nullptr, true};
    }
    void* concrete = Alive(b);
    return {concrete ? b.casts[it->second.second](concrete) : nullptr, true};
}

// Expects an Unmade binding. A class-made service stays Made even when its injection reports
// errors; only the template path can end in Failed.
void Container::Make(Binding& b, DiResult& result) {
    if (b.source == Source::Template) {
        MakeFromTemplate(b, result);
        return;
    }
    b.state = State::Creating;
    // Lives until the function returns, so the batch covers both construction and injection.
    BuildBatch batch(*world_);
    b.construct(*this, b);
    // Registered before its own fields are filled, so a field cycle resolves.
    b.state = State::Made;
    // The order is that of finished construction. If A's field causes B to be made, the list is A,
    // B, and the destructor frees B before A, so A's destructor must not use B.
    madeOrder_.push_back(&b);
    if (Component* c = b.component.get()) result.Append(InjectInto(*c));
    else result.Append(InjectPlain(b));
}

GameObject& Container::MakeServiceObject(const std::string& name) {
    return world_->CreateGameObject(name, &world_->processScene());
}

// The state goes from Unmade to Creating, to Made at the first injected component, and back to
// Failed if the copy fails after that.
void Container::MakeFromTemplate(Binding& b, DiResult& result) {
    const std::string label = di_detail::TypeLabel(b.interfaces.front());
    // The reference reads null both when no template was given and when it has been destroyed;
    // templateGiven tells the messages apart.
    GameObject* original = b.templateObject.get();
    if (!original) {
        b.state = State::Failed;
        result.Add(label + ": the template for " + b.concrete + (b.templateGiven ? " was destroyed" : " is missing") +
                   Where(b.installer));
        return;
    }
    b.state = State::Creating;
    BuildBatch batch(*world_);
    bool picked = false;
    // Runs for every component of the copy once the whole copy exists: the first call
    // registers the service, so that the copy's own fields may already ask for others
    // that point back at it.
    InjectFn inject = [&](Component& c) {
        if (!picked) {
            picked = true;
            // The component may sit on a child, so the pick starts at the root. That root is the
            // copy itself because CopyWith below gets a null parent.
            GameObject& root = c.gameObject().transform().root().gameObject();
            if (Picked p = b.pick(root); p.component) {
                b.component.Reset(p.component);
                b.instance = p.concrete;
                b.state = State::Made;
            } else {
                result.Add(label + ": template '" + original->name() + "' carries no " + b.concrete + Where(b.installer));
                return false;
            }
        }
        // May make further services, even from other templates, before this copy is finished.
        DiResult r = InjectInto(c);
        result.Append(r);
        return r.ok();
    };
    GameObject* copy = CopyWith(*original, nullptr, inject);
    if (copy && !picked) {
        // A template without any component: nothing to hand out.
        result.Add(label + ": template '" + original->name() + "' carries no " + b.concrete + Where(b.installer));
        world_->DestroyImmediate(*copy);
        copy = nullptr;
    }
    if (!copy) {
        // The first injected component may already have set Made and an instance; clearing them
        // keeps later lookups from returning a pointer into the discarded copy.
        b.state = State::Failed;
        b.component.Reset();
        b.instance = nullptr;
        if (result.ok()) result.Add(label + ": the copy of template '" + original->name() + "' failed");
        return;
    }
    // Still inside the batch, so activation does not wake the service before the guard closes.
    copy->SetActive(true);
    world_->DontDestroyOnLoad(*copy);
}

// One failing field does not stop the rest. Errors from making a service are kept even when the
// field that asked is optional.
DiResult Container::InjectPlain(Binding& b) {
    DiResult result;
    for (const PlainInjectField& f : b.plainFields) {
        Lookup l = Find(f.interface, result);
        if (l.instance) f.assign(b.instance, l.instance);
        else if (f.mode == InjectMode::Required)
            result.Add(b.concrete + "." + f.name + ": required " + di_detail::TypeLabel(f.interface) +
                       (l.bound ? " has no instance" : " is not bound"));
    }
    return result;
}

// The field is assigned only when an instance was found, so an optional field without one keeps
// its earlier value.
DiResult Container::InjectInto(Component& component) {
    DiResult result;
    const TypeInfo* info = TypeRegistry::Instance().Find(component);
    if (!info) return result;
    for (const InjectField& f : info->injectFields()) {
        Lookup l = Find(f.interface, result);
        if (l.instance) f.assign(component, l.instance);
        else if (f.mode == InjectMode::Required)
            result.Add(info->name() + "." + f.name + " (object '" + component.gameObject().name() + "'): required " +
                       di_detail::TypeLabel(f.interface) + (l.bound ? " has no instance" : " is not bound"));
    }
    return result;
}

DiResult Container::InstantiateTemplates() {
    DiResult result;
    // Spans the whole loop, so the services made here wait for each other before waking.
    BuildBatch batch(*world_);
    // Index loop: making a service may not add bindings, but stay safe if it does.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = *bindings_[i];
        // Skips what an earlier pass already made: if template A's field asks for B, B is made
        // with A and its own turn does nothing.
        if (b.source == Source::Template && b.state == State::Unmade) Make(b, result);
    }
    return result;
}

// During CopyWith the call goes to that copy's function, which collects the problems for its
// caller; otherwise they are logged here.
bool Container::InjectForBuild(Component& component) {
    if (copyInjector_) return (*copyInjector_)(component);
    DiResult r = InjectInto(component);
    if (!r.ok()) Log::Error(r.message());
    return r.ok();
}

GameObject* Container::CopyWith(GameObject& original, Transform* parent, const InjectFn& inject) {
    // Copies can nest, as injecting one may make a service from another template. Restoring the
    // outer function lets the outer copy continue with its own.
    const InjectFn* outer = copyInjector_;
    copyInjector_ = &inject;
    GameObject* copy = TryInstantiate(original, parent);
    copyInjector_ = outer;
    return copy;
}

GameObject* Container::InstantiateInjected(GameObject& original, Transform* parent, DiResult* out) {
    DiResult result;
    InjectFn inject = [&](Component& c) {
        DiResult r = InjectInto(c);
        result.Append(r);
        // Judges this component alone, while result gathers the problems of the whole copy.
        return r.ok();
    };
    GameObject* copy = CopyWith(original, parent, inject);
    // The general message is added only when no specific cause was recorded.
    if (!copy && result.ok()) result.Add("the copy of '" + original.name() + "' failed");
    if (!result.ok()) Log::Error(result.message());
    if (out) out->Append(result);
    return copy;
}

}  // namespace engine
