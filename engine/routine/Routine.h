#pragma once
// Timed routines: C++20 coroutines owned by a component and started by name.
//
//   engine::Routine ChaseCheck() {
//       for (;;) { co_await engine::WaitForSeconds(1.f); ... }
//   }
//   StartRoutine("ChaseCheck", ChaseCheck());
//
// A started routine runs at once up to its first wait. Every wait lasts at least
// until the next frame. Game-time waits hold at time scale 0; real-time waits go on.
// A wait of d seconds ends in the first routine pass where elapsed ≥ d − 1 µs.
// Never capture raw `this` or references in a lambda coroutine: write routines as
// member functions (the owner is checked before every resumption).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class World;

// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { None, Frames, GameTime, RealTime, Predicate, Child };
    Kind kind = Kind::None;
    int64_t startFrame = 0;
    double start = 0;
    double duration = 0;
    int frames = 1;
    std::function<bool()> predicate;  // ready when it returns true
    std::shared_ptr<bool> childDone;
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { *done = true; }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine starts it as a child under the same owner and name and
    // waits until it finishes.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

// ---- Awaitables -------------------------------------------------------------------
namespace detail {
void PrepareWait(WaitCondition& w, WaitCondition::Kind kind);
}  // namespace detail

template <WaitCondition::Kind K>
struct WaitAwaiter {
    double seconds = 0;
    int frames = 1;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        WaitCondition& w = h.promise().wait;
        detail::PrepareWait(w, K);
        w.duration = seconds;
        w.frames = frames;
        w.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; holds at time scale 0).
inline WaitAwaiter<WaitCondition::Kind::GameTime> WaitForSeconds(double seconds) { return {seconds, 1, {}}; }
// Waits `seconds` of unscaled time.
inline WaitAwaiter<WaitCondition::Kind::RealTime> WaitForSecondsRealtime(double seconds) { return {seconds, 1, {}}; }
// Waits until the next frame's routine pass (or `n` frames).
inline WaitAwaiter<WaitCondition::Kind::Frames> NextFrame(int n = 1) { return {0, n, {}}; }
// Waits until `predicate` is true, checked once per frame from the next frame on.
inline WaitAwaiter<WaitCondition::Kind::Predicate> WaitUntil(std::function<bool()> predicate) {
    return {0, 1, std::move(predicate)};
}
inline WaitAwaiter<WaitCondition::Kind::Predicate> WaitWhile(std::function<bool()> predicate) {
    return {0, 1, [p = std::move(predicate)] { return !p(); }};
}

// ---- The world's routine scheduler -----------------------------------------------
class RoutineRunner {
public:
    explicit RoutineRunner(World& world) : world_(world) {}
    ~RoutineRunner();

    void Start(Component& owner, std::string name, Routine routine);
    // Schedules `h` as a child of the routine currently running (same owner and name).
    void StartChild(Routine::Handle h);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(const Component& owner, std::string_view name) const;
    // The frame's routine pass.
    void Run();
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> owner;
        Component* ownerRaw;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Ready(const WaitCondition& w) const;
    void Resume(Entry& e);
    void Sweep();
    void Kill(Entry& e);

    World& world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* running_ = nullptr;
    bool needsSweep_ = false;
};

struct Routine::ChildAwaiter {
    Routine child;
    std::shared_ptr<bool> done;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

// ---- Delayed calls by name, in game time -----------------------------------------
class DelayedCalls {
public:
    explicit DelayedCalls(World& world) : world_(world) {}
    void Add(Component& owner, std::string name, double delay, double repeat, std::function<void()> call);
    void Cancel(Component& owner, std::string_view name);
    void CancelAll(Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    bool IsPending(const Component& owner) const;
    // The frame's delayed-call pass: runs every call due, earliest first.
    void Run();

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string name;
        double due;
        double repeat;  // < 0: once
        uint64_t seq;
        std::function<void()> call;
        bool cancelled = false;
    };
    World& world_;
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
