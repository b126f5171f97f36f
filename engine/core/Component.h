#pragma once
// Base of every behaviour attached to a GameObject.
//
// Life cycle (see docs/design.md, "Objects"): Awake once at the object's first
// activation in the hierarchy (even when the component is disabled); OnEnable and
// OnDisable synchronously inside SetActive / SetEnabled; Start at the next start pass,
// before the first FixedUpdate or Update; OnDestroy only for components that had Awake.
// A component that does not override Update, LateUpdate or FixedUpdate costs nothing
// per frame: the base versions take it off the world's lists on their first call.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Registered type name (scene data, trace); set by the component registry.
    virtual std::string_view typeName() const { return "Component"; }

    template <class T>
    T* GetComponent() const;

    // ---- Timed routines by name (engine/routine) ---------------------------------
    // Runs the routine at once up to its first wait. Stopping a name stops every
    // routine of that name on this component; deactivating the object stops all.
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // ---- Delayed calls by name, due after a game-time delay -----------------------
    // They survive deactivation and disabling; they end when cancelled or when the
    // component is destroyed. At time scale 0 they hold.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // ---- Callbacks ----------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { skipUpdate_ = true; }
    virtual void LateUpdate() { skipLateUpdate_ = true; }
    virtual void FixedUpdate() { skipFixedUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // ---- Physics callbacks (engine/physics/Physics.h: when and in which order) ---------
    // `other` and the records are valid for the call only.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class RoutineRunner;
    friend class DelayedCalls;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int routineCount_ = 0;
    int invokeCount_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
