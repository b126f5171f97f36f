/*
 * Brings calls from other threads and real-time timers to the thread that runs a world's frames.
 * MainThreadQueue owns the phase hook and shares its core, which keeps the pending calls and
 * timers under one mutex and can outlive it. CurrentQueueCore finds the core for the calling
 * thread, first from an open WorkerScope, then from the registry, and at last by asking the world
 * for its queue. Pending functions run and are destroyed with the core's mutex released, because
 * they may post again or cancel timers.
 */
#include "engine/async/MainThread.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>

#include "engine/async/WorkerExecutor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

namespace {
thread_local int tWorkerDepth = 0;
thread_local std::shared_ptr<MainQueueCore> tWorkerCore;

// Worlds whose queue exists, so that a thread other than the main one finds the queue
// without touching the world's service table.
std::mutex gRegistryMutex;
std::map<const World*, std::weak_ptr<MainQueueCore>> gRegistry;

void RunLogged(const std::function<void()>& fn, const char* what) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed with an unknown exception");
    }
}
}  // namespace

bool MainQueueCore::IsMainThread() const {
    // The thread id alone would not do: a WorkerScope opened on the main thread itself must also
    // count as worker code.
    return tWorkerDepth == 0 && std::this_thread::get_id() == mainThread_;
}

bool MainQueueCore::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            posted_.push_back(std::move(fn));
            return true;
        }
    }
    fn = nullptr;  // outside the lock: what it holds may post again
    return false;
}

uint64_t MainQueueCore::AddTimer(double start, double seconds, std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, so 0 is never a real timer and cancelling it later does nothing.
    if (closed_) return 0;
    const uint64_t id = nextTimer_++;
    timers_.push_back(Timer{id, start, seconds, std::move(fn)});
    return id;
}

void MainQueueCore::CancelTimer(uint64_t id) {
    std::function<void()> dropped;
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return;
    dropped = std::move(it->fn);  // destroyed after the lock is released (declared first)
    timers_.erase(it);
}

void MainQueueCore::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) {
        RunLogged(fn, "main-thread call");
        // Frees what the call captured before the next one runs, not at the end of the batch.
        fn = nullptr;
    }
}

void MainQueueCore::FireTimers(double now) {
    std::vector<Timer> due;
    {
        std::lock_guard lock(mutex_);
        for (auto it = timers_.begin(); it != timers_.end();) {
            // The epsilon absorbs rounding in the clock: a 0.5 s timer started at 2.0 still fires
            // when now reads 2.4999999999.
            if (now - it->start >= it->seconds - kWaitEpsilon) {
                due.push_back(std::move(*it));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        // Orders by due time, not by age: 0.5 s from 1.0 is due at 1.5, so it fires after 0.1 s
        // from 1.2, due at 1.3. Equal times go by id, the order in which they were added.
        const double da = a.start + a.seconds, db = b.start + b.seconds;
        return da != db ? da < db : a.id < b.id;
    });
    for (auto& t : due) {
        RunLogged(t.fn, "real-time timer");
        t.fn = nullptr;
    }
}

void MainQueueCore::Close() {
    std::vector<std::function<void()>> posted;
    std::vector<Timer> timers;
    {
        std::lock_guard lock(mutex_);
        // Set in the same locked step as the swaps, so no call can slip in behind them.
        closed_ = true;
        posted.swap(posted_);
        timers.swap(timers_);
    }
    // Destroyed here, outside the lock: suspended tasks they hold are dropped.
}

size_t MainQueueCore::postedCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

size_t MainQueueCore::timerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

std::shared_ptr<MainQueueCore> CurrentQueueCore() {
    if (tWorkerCore) return tWorkerCore;
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    {
        std::lock_guard lock(gRegistryMutex);
        auto it = gRegistry.find(world);
        if (it != gRegistry.end())
            if (auto core = it->second.lock()) return core;
    }
    // The registry lock has been released by now; a queue made here takes it in its constructor
    // and would otherwise deadlock.
    return world->Service<MainThreadQueue>().core();
}

WorkerScope::WorkerScope(std::shared_ptr<MainQueueCore> core) : previous_(std::move(tWorkerCore)) {
    tWorkerCore = std::move(core);
    ++tWorkerDepth;
}

WorkerScope::~WorkerScope() {
    --tWorkerDepth;
    tWorkerCore = std::move(previous_);
}

}  // namespace detail

// ---- MainThreadQueue -----------------------------------------------------------------

MainThreadQueue::MainThreadQueue(World& world)
    : world_(world), core_(std::make_shared<detail::MainQueueCore>(std::this_thread::get_id())) {
    {
        std::lock_guard lock(detail::gRegistryMutex);
        detail::gRegistry[&world] = core_;
    }
    hookId_ = world.AddPhaseHook(Phase::MainThreadQueue, [this] { RunPhase(); });
}

MainThreadQueue::~MainThreadQueue() {
    // The hook captured this queue, so it goes before anything it uses.
    world_.RemovePhaseHook(hookId_);
    // Close while still registered: what the dropped calls release finds a closed
    // queue, not a half-destroyed world.
    core_->Close();
    std::lock_guard lock(detail::gRegistryMutex);
    auto it = detail::gRegistry.find(&world_);
    // Erases the entry only while it is still this queue's; a newer queue for the same address
    // would have replaced it.
    if (it != detail::gRegistry.end() && it->second.lock() == core_) detail::gRegistry.erase(it);
}

uint64_t MainThreadQueue::AddRealTimeTimer(double seconds, std::function<void()> fn) {
    return core_->AddTimer(world_.time().unscaledTime, seconds, std::move(fn));
}

void MainThreadQueue::RunPhase() {
    // Worker jobs go first, so that what they post during this step is drained in the same frame.
    if (auto* worker = world_.FindService<WorkerExecutor>()) worker->RunQueued();
    core_->DrainPosted();
    core_->FireTimers(world_.time().unscaledTime);
}

// ---- MainThread ------------------------------------------------------------------------

void MainThread::Post(std::function<void()> fn) {
    if (auto core = detail::CurrentQueueCore()) core->Post(std::move(fn));
}

bool MainThread::IsMainThread() {
    auto core = detail::CurrentQueueCore();
    return core && core->IsMainThread();
}

}  // namespace engine
