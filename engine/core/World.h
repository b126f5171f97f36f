#pragma once
// All engine state of one run: objects, scenes, the clock, routines, delayed calls,
// random streams and the services of the other engine modules. One World is current
// at a time (tests make their own, so nothing leaks between them).
//
// The frame (docs/design.md, "The frame"): input → start pass → each fixed step
// (FixedUpdate, physics, contacts) → Update → main-thread queue → routines → delayed
// calls → animation and timeline events → LateUpdate → tweens → destroy queue →
// scene switch → render → end of frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/event/Event.h"

namespace engine {

class Component;
class World;
class RoutineRunner;
class DelayedCalls;

struct WorldConfig {
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
};

// Frame phases other modules hook into, in frame order.
enum class Phase { Input, Physics, MainThreadQueue, Animation, Tweens, Render, EndOfFrame };

// Builds scene `index` into the world (inside a build batch the world opens), or
// returns false after logging why. Set by the app (the JSON scene loader).
struct SceneSource {
    std::function<int()> count;
    std::function<std::string(int index)> name;
    std::function<bool(int index, World& world, Scene& scene)> build;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    const WorldConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Runs one frame.
    void Step();
    // Runs frames until `seconds` of unscaled time have passed.
    void Advance(double seconds);

    // ---- Module services: one per type, made on first use, destroyed with the world
    // (after every object), newest first.
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            auto holder = std::make_unique<Holder<T>>(*this);
            T& ref = holder->value;
            serviceOrder_.push_back(key);
            services_.emplace(key, std::move(holder));
            return ref;
        }
        return static_cast<Holder<T>*>(it->second.get())->value;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : &static_cast<Holder<T>*>(it->second.get())->value;
    }
    // Runs `hook` every frame at `phase`, in registration order. Returns an id.
    int AddPhaseHook(Phase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // ---- Random streams: one per purpose, seeded from the run's seed and the purpose.
    Random& random(std::string_view purpose);

    // ---- Objects
    GameObject& CreateGameObject(std::string name, Scene* scene = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    // Build batches: components added to objects created inside a batch wake (Awake,
    // OnEnable) only when the outermost batch ends, object by object in creation order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Pre-order over the process scene, then the loaded scene.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitObjects(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    // Visits objects in lookup order until `visit` returns false.
    void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

    // ---- Scenes
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    const SceneSource& sceneSource() const { return sceneSource_; }
    // Queues a load; the frame's scene-switch point carries out the first request.
    void LoadScene(int buildIndex);
    bool loadPending() const { return !loadQueue_.empty(); }
    Scene* loadedScene() const { return loadedScene_.get(); }
    Scene& processScene() { return *processScene_; }
    SceneHandle activeScene() const { return activeScene_; }
    void SetActiveScene(const SceneHandle& handle) { activeScene_ = handle; }
    // Raised after a scene is built and awake, for every scene (not the process scene).
    Event<SceneHandle> sceneLoaded;
    // Raised for a scene-build failure (index, reason), after the error is logged.
    Event<int, std::string> sceneLoadFailed;

    // ---- Internals used by the components, routines and delayed calls
    RoutineRunner& routines() { return *routines_; }
    DelayedCalls& delayedCalls() { return *delayedCalls_; }
    void OnComponentAdded(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);
    void SetObjectActive(GameObject& object, bool active);
    void OnParentChanged(GameObject& object, bool wasActive);
    size_t objectCount() const { return objects_.size(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        template <class W>
        explicit Holder(W& w) : value(Make(w)) {}
        static T Make(World& w) {
            if constexpr (std::is_constructible_v<T, World&>) return T(w);
            else return T();
        }
        T value;
    };

    void RunStartPass();
    void RunFixedSteps();
    template <int Which>
    void RunUpdates(std::vector<Component*>& list);
    void RunHooks(Phase phase);
    void RunDestroyQueue();
    void RunSceneSwitch();
    void WakeSubtree(GameObject& object);
    void ActivateChanged(GameObject& object, bool nowActive);
    void QueueStart(Component& c);
    // Marks `c` woken, claims its declared static instances, then runs its Awake.
    void Wake(Component& c);
    void RefreshActiveAndEnabled(Component& c);
    void MarkDestroyed(GameObject& object);
    // Destruction runs in batches: each object or component is torn down (callbacks,
    // handles cleared) on its own, and one sweep per batch then takes every torn-down
    // one out of the lists and frees it, so destroying N objects costs O(N), not O(N²).
    void FinishDestroy(GameObject& object);
    void FinishDestroy(Component& component, bool detach);
    void SweepDestroyed();
    void DestroySceneObjects(Scene& scene);
    void Register(Object& object);

    WorldConfig config_;
    TimeState time_;
    World* previous_ = nullptr;
    uint64_t nextId_ = 1;
    bool stepped_ = false;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> processScene_;
    std::unique_ptr<Scene> loadedScene_;
    SceneHandle activeScene_;
    SceneSource sceneSource_;
    std::vector<int> loadQueue_;

    int buildDepth_ = 0;
    std::vector<GameObject*> pendingBuild_;

    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    // Torn down and waiting for the sweep: the parents and scenes that lost a root or a
    // child, and detached components (kept alive so that no new object reuses their address).
    std::vector<Transform*> sweepParents_;
    std::vector<Scene*> sweepScenes_;
    std::vector<std::unique_ptr<Component>> detached_;
    bool sweepPending_ = false;

    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<DelayedCalls> delayedCalls_;

    struct Hook {
        int id;
        Phase phase;
        std::shared_ptr<std::function<void()>> fn;  // shared: the frame holds it while it runs
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    std::map<std::string, std::unique_ptr<Random>, std::less<>> randoms_;
    std::map<std::type_index, std::unique_ptr<HolderBase>> services_;
    std::vector<std::type_index> serviceOrder_;
};

// Game-facing shorthands for the current world.
inline void Destroy(GameObject& object) { World::Current().Destroy(object); }
inline void Destroy(Component& component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
