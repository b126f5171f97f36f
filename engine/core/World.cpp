/*
 * Runs the life of a set of game objects: creation, wake-up, per-frame callbacks, destruction and
 * scene switches. Step drives one frame in a fixed order of hooks, starts, updates, routines,
 * destruction and scene loading. New components are woken and enabled, then queued for Start, and
 * only after Start do they join the update lists. Destruction first marks objects, later runs
 * their callbacks, and finally sweeps them out of every list before freeing memory. The current
 * World is a global that constructor, destructor and Step set, so callbacks reach the World that
 * runs them.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
// Bounds the destroy rounds of one frame, so callbacks that keep queuing new objects cannot hang
// it; what is left waits for the next frame.
constexpr int kMaxDestroyRounds = 16;
}  // namespace

World::World(WorldConfig config) : config_(config), previous_(gCurrent) {
    // Set before the members below are built, so anything they construct already finds this World
    // as current.
    gCurrent = this;
    time_.dt = config.dt;
    time_.fixedDeltaTime = 1.0 / 60.0;
    processScene_ = std::make_unique<Scene>(Scene::kProcessSceneIndex, "Process");
    routines_ = std::make_unique<RoutineRunner>(*this);
    delayedCalls_ = std::make_unique<DelayedCalls>(*this);
}

// Objects go before routines_ and delayedCalls_, because FinishDestroy uses both. This World
// becomes current meanwhile, so callbacks act on it even when another one was current.
World::~World() {
    World* outer = gCurrent;
    gCurrent = this;
    if (loadedScene_) DestroySceneObjects(*loadedScene_);
    DestroySceneObjects(*processScene_);
    routines_.reset();
    delayedCalls_.reset();
    // Newest first. A service whose destructor asks for a service already gone (a
    // worker's last answers reaching the main-thread queue) makes it again; that one is
    // then destroyed in its turn, so the order list is read afresh on every step.
    while (!serviceOrder_.empty()) {
        const std::type_index key = serviceOrder_.back();
        serviceOrder_.pop_back();
        // The extracted node owns the service until the end of the loop body. The map entry is
        // gone by then, so a lookup during the destructor cannot return the service being
        // destroyed.
        auto node = services_.extract(key);
    }
    // If this World was the current one, the World before it takes over; otherwise the current one
    // stays.
    gCurrent = outer == this ? previous_ : outer;
}

// Precondition: a World exists. CurrentOrNull is for callers that may run without one.
World& World::Current() { return *gCurrent; }
World* World::CurrentOrNull() { return gCurrent; }

// Each purpose has its own stream, seeded from the config seed and the purpose, so extra draws for
// one purpose do not shift the numbers of another.
Random& World::random(std::string_view purpose) {
    auto it = randoms_.find(purpose);
    if (it == randoms_.end())
        it = randoms_.emplace(std::string(purpose), std::make_unique<Random>(Random::StreamSeed(config_.seed, purpose))).first;
    return *it->second;
}

int World::AddPhaseHook(Phase phase, std::function<void()> hook) {
    hooks_.push_back(Hook{nextHookId_, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return nextHookId_++;
}

void World::RemovePhaseHook(int id) {
    // Only blanks the entry. Erasing it could shift the list under a RunHooks loop that is calling
    // this; Step erases entries with id 0 at the end of the frame.
    for (auto& h : hooks_)
        if (h.id == id) {
            h.id = 0;
            h.fn = nullptr;
        }
}

void World::RunHooks(Phase phase) {
    // The size is read on each pass, so a hook added for the running phase still runs in it. The
    // shared_ptr copy keeps the callable alive even if it removes itself.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // a hook may add hooks, which moves the list
            (*fn)();
        }
}

// ---- Frame ---------------------------------------------------------------------------

void World::Step() {
    World* outer = gCurrent;
    gCurrent = this;
    // frameCount is the frame now running (or, between frames, the last one run).
    if (stepped_) ++time_.frameCount;
    stepped_ = true;
    // The first Step is frame 0 with no elapsed time. With dt 0.02 and scale 0.5, the third Step
    // is frame 2: unscaledTime 0.04, deltaTime 0.01, time 0.02. Unscaled time is a product, not a
    // sum, so rounding errors do not build up.
    time_.unscaledDeltaTime = time_.frameCount == 0 ? 0.0 : time_.dt;
    time_.unscaledTime = static_cast<double>(time_.frameCount) * time_.dt;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;

    RunHooks(Phase::Input);
    // Starts run before the fixed steps and updates, so a started component can get its first
    // Update in the same frame. Destruction comes after the last update pass, and the scene switch
    // after that, so both happen between passes and not inside one.
    RunStartPass();
    RunFixedSteps();
    RunUpdates<0>(updateList_);
    RunHooks(Phase::MainThreadQueue);
    routines_->Run();
    delayedCalls_->Run();
    RunHooks(Phase::Animation);
    RunUpdates<1>(lateUpdateList_);
    RunHooks(Phase::Tweens);
    RunDestroyQueue();
    RunSceneSwitch();
    RunHooks(Phase::Render);
    RunHooks(Phase::EndOfFrame);
    std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
    gCurrent = outer;
}

void World::Advance(double seconds) {
    // Runs at least one frame. The epsilon stops rounding from adding one: 0.2 s at 60 Hz takes 12
    // frames from a frame already run, or 13 in a new World, whose first frame has time 0.
    const double end = time_.unscaledTime + seconds;
    do Step();
    while (time_.unscaledTime < end - kWaitEpsilon);
}

void World::RunStartPass() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Taken by swap, so components queued by a Start wait for the next frame's pass.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        // Cleared even when the component is skipped. A component disabled before its Start can
        // then be queued again by QueueStart when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->activeAndEnabled_ || c->destroyRequested_) continue;
        c->started_ = true;
        c->Start();
        updateList_.push_back(c);
        lateUpdateList_.push_back(c);
        fixedUpdateList_.push_back(c);
    }
}

void World::RunFixedSteps() {
    // Leftover time carries over. With a step of 1/60 (0.0167), a frame of 0.025 runs one step and
    // keeps 0.0083; the next such frame has 0.0333 and runs two. The epsilon accepts a step that
    // rounding left slightly short, and the accumulator may then dip just below 0.
    fixedAccumulator_ += time_.deltaTime;
    while (fixedAccumulator_ >= time_.fixedDeltaTime - kWaitEpsilon) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        RunUpdates<2>(fixedUpdateList_);
        RunHooks(Phase::Physics);
    }
}

template <int Which>
void World::RunUpdates(std::vector<Component*>& list) {
    const size_t n = list.size();
    bool dropped = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->activeAndEnabled_ || c->destroyRequested_) continue;
        if constexpr (Which == 0) {
            c->Update();
            // The flag is read after the call, so a component gets at least one Update before it
            // leaves this list. The slot is nulled here and erased after the loop, which keeps the
            // remaining indexes valid.
            if (c->skipUpdate_) list[i] = nullptr, dropped = true;
        } else if constexpr (Which == 1) {
            c->LateUpdate();
            if (c->skipLateUpdate_) list[i] = nullptr, dropped = true;
        } else {
            c->FixedUpdate();
            if (c->skipFixedUpdate_) list[i] = nullptr, dropped = true;
        }
    }
    if (dropped) std::erase(list, nullptr);
}

// ---- Objects -------------------------------------------------------------------------

void World::Register(Object& object) { object.id_ = nextId_++; }

GameObject& World::CreateGameObject(std::string name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& go = *owned;
    Register(go);
    go.name_ = std::move(name);
    // Without a given scene the object goes to the loaded scene, or to the process scene while
    // none is loaded.
    Scene* target = scene ? scene : (loadedScene_ ? loadedScene_.get() : processScene_.get());
    go.rootScene_ = target;
    target->roots_.push_back(&go);
    go.activeInHierarchy_ = go.activeSelf_;
    // Inside BeginBuild/EndBuild the object stays unbuilt, so adding components, parenting or
    // toggling it runs no callbacks until EndBuild wakes the batch.
    go.built_ = buildDepth_ == 0;
    if (!go.built_) pendingBuild_.push_back(&go);
    objects_.push_back(std::move(owned));
    return go;
}

GameObject& GameObject::Create(std::string name, Scene* scene) {
    return World::Current().CreateGameObject(std::move(name), scene);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // Builds nest and only the outermost EndBuild wakes objects; a call without a matching
    // BeginBuild does nothing.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(pendingBuild_);
    // The whole batch counts as built before the first callback, so a component added from an
    // Awake to an active object is woken at once by OnComponentAdded.
    for (GameObject* go : batch) go->built_ = true;
    // Flags first (parents may have been set after creation), then wake-ups in
    // creation order, which is file order for a scene.
    for (GameObject* go : batch) {
        Transform* p = go->transform_.parent_;
        go->RecomputeActive(p ? p->owner_->activeInHierarchy_ : true);
    }
    for (GameObject* go : batch) {
        if (go->destroyRequested_ || !go->activeInHierarchy_) continue;
        // Walks by index because Awake or OnEnable may add components and move the list. The flags
        // are tested again at each step, as an earlier callback may already have woken, enabled or
        // destroyed this component.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.destroyRequested_) continue;
            if (!c.awoken_) Wake(c);
            if (!go->activeInHierarchy_) break;  // deactivated itself inside Awake: no OnEnable
            if (c.enabled_ && !c.activeAndEnabled_ && !c.destroyRequested_) {
                c.activeAndEnabled_ = true;
                c.OnEnable();
                QueueStart(c);
            }
        }
    }
}

void World::OnComponentAdded(Component& c) {
    Register(c);
    GameObject& go = *c.gameObject_;
    // An object still being built, or inactive, leaves its component asleep; EndBuild or
    // WakeSubtree wakes it later.
    if (!go.built_ || !go.activeInHierarchy_) return;
    Wake(c);
    // Tested again because Awake may have deactivated the object, or disabled or destroyed the
    // component.
    if (go.activeInHierarchy_ && c.enabled_ && !c.destroyRequested_) {
        c.activeAndEnabled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void World::Wake(Component& c) {
    // Set before Awake runs, so an Awake that toggles its own object does not get called a second
    // time.
    c.awoken_ = true;
    // Static instances declared in Describe are claimed first, so Awake already sees
    // itself as the instance; a copy its policy refuses is being destroyed and gets no
    // Awake (it still gets OnDestroy, as a woken component does).
    if (const TypeInfo* type = TypeRegistry::Instance().Find(c.typeName()))
        for (const InstanceSlot& slot : type->instanceSlots())
            if (!slot.claim(c)) return;
    c.Awake();
}

void World::QueueStart(Component& c) {
    // Start runs once in a component's life, and the queued flag keeps enable/disable cycles
    // within a frame from adding it twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& go = *c.gameObject_;
    // The setting is stored even when nothing runs now; EndBuild and WakeSubtree read enabled_
    // later. Unlike deactivating the object, disabling a component leaves its routines running.
    if (!go.built_ || !go.activeInHierarchy_ || c.destroyRequested_) return;
    if (enabled) {
        if (!c.awoken_) Wake(c);
        c.activeAndEnabled_ = true;
        c.OnEnable();
        QueueStart(c);
    } else if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        c.OnDisable();
    }
}

// Updates flags only. Callbacks come afterwards, so they see the final state of the whole subtree.
void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (Transform* child : transform_.children_) child->owner_->RecomputeActive(activeInHierarchy_);
}

void World::SetObjectActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    const bool was = go.activeInHierarchy_;
    go.activeSelf_ = active;
    Transform* p = go.transform_.parent_;
    const bool parentActive = p ? p->owner_->activeInHierarchy_ : true;
    if (!go.built_) {
        go.RecomputeActive(parentActive);
        return;
    }
    // Under an inactive parent, switching the child on changes only activeSelf_: was is false and
    // so is the new result. It takes effect when the parent becomes active.
    if (was == (active && parentActive)) return;
    go.RecomputeActive(parentActive);
    ActivateChanged(go, go.activeInHierarchy_);
}

void World::OnParentChanged(GameObject& go, bool wasActive) {
    Transform* p = go.transform_.parent_;
    go.RecomputeActive(p ? p->owner_->activeInHierarchy_ : true);
    if (go.built_ && wasActive != go.activeInHierarchy_) ActivateChanged(go, go.activeInHierarchy_);
}

// Runs the callbacks of a subtree whose activeInHierarchy flags were just recomputed.
void World::ActivateChanged(GameObject& go, bool nowActive) {
    if (go.destroyRequested_) return;
    if (nowActive) {
        // Flags are checked again here and below, because a callback run earlier in the same
        // change may have switched the object back.
        if (!go.activeInHierarchy_) return;
        WakeSubtree(go);
        return;
    }
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        routines_->StopAll(c);
        if (c.activeAndEnabled_) {
            c.activeAndEnabled_ = false;
            c.OnDisable();
        }
    }
    // A copy, since OnDisable may re-parent children. Descendants that were inactive before get no
    // second OnDisable, because their activeAndEnabled_ is already false.
    auto children = go.transform_.children_;
    for (Transform* child : children)
        if (!child->owner_->activeInHierarchy_) ActivateChanged(*child->owner_, false);
}

void World::WakeSubtree(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        // An object's own components wake before its children, and any callback may deactivate the
        // object, which ends the walk.
        if (!go.activeInHierarchy_) return;
        Component& c = *go.components_[i];
        if (c.destroyRequested_) continue;
        if (!c.awoken_) {
            Wake(c);
            if (!go.activeInHierarchy_) return;
        }
        if (c.enabled_ && !c.activeAndEnabled_) {
            c.activeAndEnabled_ = true;
            c.OnEnable();
            QueueStart(c);
        }
    }
    auto children = go.transform_.children_;
    // Skips a child that a callback moved away from this object after the copy was taken.
    for (Transform* child : children)
        if (child->owner_->activeInHierarchy_ && child->owner_->transform_.parent_ == &go.transform_)
            WakeSubtree(*child->owner_);
}

// ---- Destruction ---------------------------------------------------------------------

void World::MarkDestroyed(GameObject& go) {
    go.destroyRequested_ = true;
    for (auto& c : go.components_) c->destroyRequested_ = true;
    for (Transform* child : go.transform_.children_) MarkDestroyed(*child->owner_);
}

void World::Destroy(GameObject& go) {
    if (go.destroyRequested_) return;
    MarkDestroyed(go);
    // Only the top of the subtree is queued; descendants go with it in FinishDestroy.
    destroyObjects_.push_back(&go);
}

void World::Destroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponents_.push_back(&c);
}

void World::DestroyImmediate(GameObject& go) {
    MarkDestroyed(go);
    // The object may already be queued; removing it here keeps the queue from holding a pointer to
    // freed memory.
    std::erase(destroyObjects_, &go);
    FinishDestroy(go);
    SweepDestroyed();
}

// Order matters: work is stopped, OnDisable runs, instance slots are released, then OnDestroy.
// Clearing awoken_ first prevents a second OnDestroy, and a component that never woke gets none.
// With detach, ownership moves to detached_, because the update lists still point at the component
// until the sweep.
void World::FinishDestroy(Component& c, bool detach) {
    routines_->StopAll(c);
    delayedCalls_->CancelAll(c);
    if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        if (const TypeInfo* type = TypeRegistry::Instance().Find(c.typeName()))
            for (const InstanceSlot& slot : type->instanceSlots()) slot.release(c);
        c.OnDestroy();
    }
    routines_->StopAll(c);  // OnDestroy may have started something
    delayedCalls_->CancelAll(c);
    if (detach) {
        auto& list = c.gameObject_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
        if (it != list.end()) {
            c.lifeline_->object = nullptr;
            detached_.push_back(std::move(*it));
            list.erase(it);
            sweepPending_ = true;
        }
    }
}

void World::FinishDestroy(GameObject& root) {
    // The subtree, newest first.
    std::vector<GameObject*> doomed;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        doomed.push_back(&g);
        for (Transform* child : g.transform_.children_) collect(*child->owner_);
    };
    collect(root);
    std::sort(doomed.begin(), doomed.end(), [](GameObject* a, GameObject* b) { return a->id_ > b->id_; });
    // Passes detach = false, so the list being walked is not changed; these components are freed
    // with their objects. Callbacks for the whole subtree finish before the loop below clears any
    // lifeline, so doomed objects can still reach one another.
    for (GameObject* g : doomed)
        for (auto it = g->components_.rbegin(); it != g->components_.rend(); ++it) FinishDestroy(**it, false);

    // The subtree reads as gone from here on; the sweep unlinks and frees it.
    if (Transform* p = root.transform_.parent_) sweepParents_.push_back(p);
    else if (root.rootScene_) sweepScenes_.push_back(root.rootScene_);
    for (GameObject* g : doomed) {
        g->dying_ = true;
        g->lifeline_->object = nullptr;
        for (auto& c : g->components_) c->lifeline_->object = nullptr;
    }
    sweepPending_ = true;
}

void World::SweepDestroyed() {
    if (!sweepPending_) return;
    sweepPending_ = false;
    auto dyingObject = [](const GameObject* g) { return g->dying_; };
    std::vector<Transform*> parents;
    parents.swap(sweepParents_);
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    // A parent that is dying too is skipped, as its child list is freed with it.
    for (Transform* p : parents)
        if (!p->owner_->dying_) std::erase_if(p->children_, [](const Transform* t) { return t->owner_->dying_; });
    std::vector<Scene*> scenes;
    scenes.swap(sweepScenes_);
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    for (Scene* s : scenes) std::erase_if(s->roots_, dyingObject);

    // A detached component is matched by address (it is still alive, so no other
    // object has that address); a component of a dying object by its object.
    std::vector<const Component*> detached;
    detached.reserve(detached_.size());
    for (auto& c : detached_) detached.push_back(c.get());
    std::sort(detached.begin(), detached.end());
    auto doomedComponent = [&](const Component* c) {
        // Entries can be null when the sweep runs during an update pass that has dropped a
        // component. The binary search needs the sort above.
        return c && (c->gameObject_->dying_ || (!detached.empty() && std::binary_search(detached.begin(), detached.end(), c)));
    };
    std::erase_if(updateList_, doomedComponent);
    std::erase_if(lateUpdateList_, doomedComponent);
    std::erase_if(fixedUpdateList_, doomedComponent);
    std::erase_if(startQueue_, doomedComponent);
    std::erase_if(destroyComponents_, doomedComponent);
    std::erase_if(pendingBuild_, dyingObject);
    std::erase_if(destroyObjects_, dyingObject);
    // Memory is freed last: the filters above read dying_ through the listed pointers, so those
    // must still be valid.
    detached_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dying_; });
}

void World::RunDestroyQueue() {
    for (int round = 0; round < kMaxDestroyRounds && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Handles, not pointers: a callback run below may destroy a queued object at once.
        std::vector<Ref<Component>> components(destroyComponents_.begin(), destroyComponents_.end());
        std::vector<Ref<GameObject>> objects(destroyObjects_.begin(), destroyObjects_.end());
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get(); c && !c->gameObject_->destroyRequested_) FinishDestroy(*c, true);
        // A child queued before its parent goes with the parent.
        for (auto& ref : objects)
            if (GameObject* g = ref.get()) g->queuedForDestroy_ = true;
        // If child C was queued before its parent P, both are marked, C is skipped here, and
        // finishing P collects C. Each handle is read again because an earlier callback may have
        // destroyed its object.
        for (auto& ref : objects) {
            GameObject* g = ref.get();
            if (!g) continue;
            bool ancestorQueued = false;
            for (Transform* p = g->transform_.parent_; p; p = p->parent_)
                if (p->owner_->queuedForDestroy_) ancestorQueued = true;
            if (!ancestorQueued) FinishDestroy(*g);
        }
        SweepDestroyed();
    }
}

void World::DestroySceneObjects(Scene& scene) {
    auto roots = scene.roots_;
    // All roots are marked before the first callback, so lookups made from OnDestroy do not find
    // objects of the dying scene.
    for (GameObject* g : roots) MarkDestroyed(*g);
    // The scene's objects are finished below, so their queued requests are dropped.
    std::erase_if(destroyObjects_, [&](GameObject* g) { return g->scene() == &scene; });
    // Newest root first, so the scene goes in reverse creation order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) FinishDestroy(**it);
    SweepDestroyed();
}

void World::DontDestroyOnLoad(GameObject& go) {
    if (go.transform_.parent_) {
        Log::Warning("DontDestroyOnLoad only keeps root objects: " + go.name_);
        return;
    }
    if (go.rootScene_ == processScene_.get()) return;
    if (go.rootScene_) std::erase(go.rootScene_->roots_, &go);
    // RunSceneSwitch destroys only the loaded scene, so roots held by the process scene survive
    // it, along with their children.
    go.rootScene_ = processScene_.get();
    processScene_->roots_.push_back(&go);
}

// ---- Lookup --------------------------------------------------------------------------

void World::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        if (g.destroyRequested_) return true;
        if (!includeInactive && !g.activeInHierarchy_) return true;
        if (!visit(g)) return false;
        for (Transform* child : g.transform_.children_)
            if (!walk(*child->owner_)) return false;
        return true;
    };
    for (Scene* s : {processScene_.get(), loadedScene_.get()}) {
        if (!s) continue;
        auto roots = s->roots_;
        for (GameObject* g : roots)
            if (!walk(*g)) return;
    }
}

// Returns the first match in VisitObjects order, so with equal names the process scene wins over
// the loaded one.
GameObject* World::FindObject(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    VisitObjects(includeInactive, [&](GameObject& g) {
        if (g.name() == name) found = &g;
        return found == nullptr;
    });
    return found;
}

// ---- Scenes --------------------------------------------------------------------------

void World::LoadScene(int buildIndex) { loadQueue_.push_back(buildIndex); }

void World::RunSceneSwitch() {
    if (loadQueue_.empty()) return;
    // One request is served per frame, oldest first. A bad index is reported and leaves the loaded
    // scene and the other requests as they are.
    const int index = loadQueue_.front();
    loadQueue_.erase(loadQueue_.begin());
    const int count = sceneSource_.count ? sceneSource_.count() : 0;
    if (index < 0 || index >= count || !sceneSource_.build) {
        std::string why = "no scene with build index " + std::to_string(index);
        Log::Error("LoadScene: " + why);
        sceneLoadFailed.Invoke(index, why);
        return;
    }
    // Requests made from here on (Awake, OnEnable, the scene-loaded handlers) wait for
    // the next frame's switch.
    std::vector<int> later;
    // Sets aside requests that were already waiting, so they stay ahead of new ones. With 2, 3, 4
    // queued, scene 2 loads now; if its Awake asks for 5, the queue becomes 3, 4, 5.
    later.swap(loadQueue_);
    if (loadedScene_) {
        DestroySceneObjects(*loadedScene_);
        loadedScene_.reset();
    }
    loadedScene_ = std::make_unique<Scene>(index, sceneSource_.name ? sceneSource_.name(index) : std::string());
    activeScene_ = loadedScene_->handle();
    // The build is wrapped so that no Awake runs until all objects exist and have their parents.
    BeginBuild();
    const bool ok = sceneSource_.build(index, *this, *loadedScene_);
    EndBuild();
    std::vector<int> requested;
    requested.swap(loadQueue_);
    loadQueue_ = later;
    loadQueue_.insert(loadQueue_.end(), requested.begin(), requested.end());
    // By now the previous scene is gone and the new one stays loaded with whatever was built; only
    // the failure event fires.
    if (!ok) {
        sceneLoadFailed.Invoke(index, "scene " + std::to_string(index) + " failed to build");
        return;
    }
    SceneHandle handle = loadedScene_->handle();
    sceneLoaded.Invoke(handle);
    // Loads requested by the handlers are in loadQueue_ and run at the next frame.
}

}  // namespace engine
