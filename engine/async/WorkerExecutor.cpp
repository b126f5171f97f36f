/*
 * Jobs wait in one mutex-guarded queue and leave it by one of two routes: RunQueued swaps the
 * whole queue out and runs it on the calling thread, or the pool threads in ThreadLoop take one
 * job at a time. Either way a job runs inside a WorkerScope and through RunJob, with the mutex
 * released so that it can queue more work. SetMode joins the threads before it returns to
 * Deterministic, so the two routes never overlap.
 */
#include "engine/async/WorkerExecutor.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
void RunJob(std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(std::string("worker job failed: ") + e.what());
    } catch (...) {
        Log::Error("worker job failed with an unknown exception");
    }
    job = nullptr;  // release what the job holds while still marked as a worker
}
}  // namespace

// Making the queue first means it is destroyed after this executor (services go newest
// first), so a job finishing during shutdown still finds it.
WorkerExecutor::WorkerExecutor(World& world) : core_(world.Service<MainThreadQueue>().core()) {}

WorkerExecutor::~WorkerExecutor() {
    StopThreads();
    // Declared before the lock, so what the dropped jobs hold is destroyed after the mutex is
    // released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

void WorkerExecutor::SetMode(Mode mode, int threads) {
    if (mode == mode_) return;
    if (mode == Mode::Threaded) {
        mode_ = mode;
        stopping_ = false;
        const int n = std::clamp(threads, 1, 2);
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { ThreadLoop(); });
    } else {
        StopThreads();
        mode_ = mode;
    }
}

void WorkerExecutor::Run(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerExecutor::RunQueued() {
    if (mode_ != Mode::Deterministic) return;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    if (batch.empty()) return;
    detail::WorkerScope scope(core_);
    for (auto& job : batch) RunJob(job);
}

void WorkerExecutor::WaitIdle() {
    if (mode_ != Mode::Threaded) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

size_t WorkerExecutor::queuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void WorkerExecutor::ThreadLoop() {
    detail::WorkerScope scope(core_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tested before the queue is touched, so a stopping thread leaves the waiting jobs in
        // place.
        if (stopping_) return;
        std::function<void()> job = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the same lock as the pop, so WaitIdle cannot see an empty queue while a
        // popped job goes uncounted.
        ++running_;
        lock.unlock();
        RunJob(job);
        lock.lock();
        --running_;
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

void WorkerExecutor::StopThreads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without holding the mutex, which a thread needs in order to finish its job and leave.
    for (auto& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

}  // namespace engine
