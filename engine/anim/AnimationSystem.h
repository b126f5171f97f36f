#pragma once
// The world's animation pass: advances timeline players, clip players and animators
// at the frame's animation phase (after routines and delayed calls, before
// LateUpdate), in the order they were enabled. Components add themselves in OnEnable
// and leave in OnDisable; game code never calls this.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class World;

class AnimationSystem {
public:
    using TickFn = void (*)(Component&);

    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Calls `tick` on `component` at every animation phase until Remove. Adding a
    // component twice keeps one entry. One added during the pass is first ticked at
    // the next frame's pass.
    void Add(Component& component, TickFn tick);
    void Remove(const Component& component);
    size_t count() const;

    // The frame's animation phase (hooked on Phase::Animation).
    void Tick();

    // Takes `component` off the current world's pass when that world has one (safe
    // while the world is being torn down).
    static void RemoveFromCurrent(const Component& component);

private:
    struct Entry {
        Ref<Component> owner;
        const Component* key = nullptr;  // identity only, never dereferenced
        TickFn tick = nullptr;
    };
    World& world_;
    int hook_ = 0;
    bool ticking_ = false;
    std::vector<Entry> entries_;
};

}  // namespace engine
