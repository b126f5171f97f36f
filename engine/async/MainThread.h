#pragma once
// The main-thread queue: how work done elsewhere (a worker thread, an SDK callback)
// comes back to the thread that runs the frame. A World service: it hooks itself at
// Phase::MainThreadQueue, and each frame there it
//   1. runs the deterministic worker step (WorkerExecutor, when the world has one),
//   2. runs the callables posted before this point, in post order (ones posted while
//      they run wait for the next frame),
//   3. fires the real-time timers that are due on the world's unscaled clock.
// The main thread is the thread that made the queue (make it on the thread that runs
// the world: any Task, TaskCompletionSource or Delay used there makes it).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class World;

namespace detail {

// The part of a world's queue that tasks and other threads hold: it outlives the
// queue, and whatever is posted into it after the world has gone is dropped.
class MainQueueCore {
public:
    explicit MainQueueCore(std::thread::id mainThread) : mainThread_(mainThread) {}

    // The world's thread, and not inside a worker job.
    bool IsMainThread() const;
    // Queues `fn` for the next drain. Any thread. Returns false, and destroys `fn`
    // on this thread, once the queue has closed.
    bool Post(std::function<void()> fn);
    // A timer due when now - start >= seconds - kWaitEpsilon (unscaled seconds).
    uint64_t AddTimer(double start, double seconds, std::function<void()> fn);
    // Any thread. Removes a pending timer; unknown or fired ids are ignored.
    void CancelTimer(uint64_t id);

    // Main thread: the frame's drain and timer pass.
    void DrainPosted();
    void FireTimers(double now);
    // Drops every pending call and timer; later posts are refused.
    void Close();
    size_t postedCount() const;
    size_t timerCount() const;

private:
    struct Timer {
        uint64_t id;
        double start;
        double seconds;
        std::function<void()> fn;
    };
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    bool closed_ = false;
    std::vector<std::function<void()>> posted_;
    std::vector<Timer> timers_;
    uint64_t nextTimer_ = 1;
};

// The queue core of the calling thread's world: a worker thread's own world, else the
// current world's queue (made on first use, which must be on the main thread). Null
// with no world.
std::shared_ptr<MainQueueCore> CurrentQueueCore();

// While alive, the calling thread runs worker code of `core`'s world: IsMainThread()
// is false there, and tasks made on it belong to that world.
class WorkerScope {
public:
    explicit WorkerScope(std::shared_ptr<MainQueueCore> core);
    ~WorkerScope();
    WorkerScope(const WorkerScope&) = delete;
    WorkerScope& operator=(const WorkerScope&) = delete;

private:
    std::shared_ptr<MainQueueCore> previous_;
};

}  // namespace detail

class MainThreadQueue {
public:
    explicit MainThreadQueue(World& world);
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Queues `fn` to run on the main thread at this frame's queue phase (the next
    // one's when posted during or after it). Any thread. An exception from `fn` is
    // logged. Posts after the world has gone are dropped.
    void Post(std::function<void()> fn) { core_->Post(std::move(fn)); }
    // True on the thread that made the world, outside worker jobs.
    bool IsMainThread() const { return core_->IsMainThread(); }

    // Runs `fn` at the first queue phase where unscaledTime - now >= seconds - 1 µs
    // (never in the current frame's phase when seconds > 1 µs). Real time: goes on
    // at time scale 0. Main thread only. Returns an id for CancelTimer.
    uint64_t AddRealTimeTimer(double seconds, std::function<void()> fn);
    // Removes a pending timer. Any thread.
    void CancelTimer(uint64_t id) { core_->CancelTimer(id); }

    size_t postedCount() const { return core_->postedCount(); }
    size_t timerCount() const { return core_->timerCount(); }
    const std::shared_ptr<detail::MainQueueCore>& core() const { return core_; }

private:
    void RunPhase();

    World& world_;
    std::shared_ptr<detail::MainQueueCore> core_;
    int hookId_ = 0;
};

// Shorthands for the current world's queue (from a worker thread of WorkerExecutor:
// that worker's world).
struct MainThread {
    // See MainThreadQueue::Post. With no world, `fn` is dropped.
    static void Post(std::function<void()> fn);
    // False with no world.
    static bool IsMainThread();
};

}  // namespace engine
