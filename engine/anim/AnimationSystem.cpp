/*
 * Calls one function per registered component from a single hook on the animation phase. Those
 * functions may themselves add or remove components, so during a pass a removed entry is only
 * blanked and a new one is appended beyond the range being walked. The pass sweeps out the blanks
 * when it ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    entries_.reserve(64);
    hook_ = world_.AddPhaseHook(Phase::Animation, [this] { Tick(); });
}

AnimationSystem::~AnimationSystem() { world_.RemovePhaseHook(hook_); }

void AnimationSystem::Add(Component& component, TickFn tick) {
    for (Entry& e : entries_)
        if (e.key == &component) {
            // An entry can outlast its component until the next pass. A new component at the same
            // address then takes that entry over.
            e.owner.Reset(&component);
            e.tick = tick;
            return;
        }
    entries_.push_back(Entry{Ref<Component>(&component), &component, tick});
}

void AnimationSystem::Remove(const Component& component) {
    for (Entry& e : entries_)
        if (e.key == &component) {
            e.key = nullptr;
            e.owner.Reset();
        }
    if (!ticking_) std::erase_if(entries_, [](const Entry& e) { return e.key == nullptr; });
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.key; }));
}

void AnimationSystem::Tick() {
    ticking_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Reached by index, since an Add inside a tick may move the vector's storage.
        Component* c = entries_[i].owner.get();
        if (!c) {
            entries_[i].key = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
        const TickFn tick = entries_[i].tick;
        // One failing component must not stop the others, nor leave ticking_ set, which would keep
        // Remove from erasing.
        try {
            tick(*c);
        } catch (const std::exception& e) {
            Log::Error("animation of " + c->gameObject().name() + " failed: " + e.what());
        } catch (...) {
            Log::Error("animation of " + c->gameObject().name() + " failed with an unknown exception");
        }
    }
    ticking_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.key == nullptr; });
}

void AnimationSystem::RemoveFromCurrent(const Component& component) {
    if (World* w = World::CurrentOrNull())
        if (AnimationSystem* s = w->FindService<AnimationSystem>()) s->Remove(component);
}

}  // namespace engine
