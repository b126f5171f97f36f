#pragma once
// Where the SDK stand-ins do work "on a worker thread". A World service with two modes:
//
// - Deterministic (the default): jobs queue up and run, in order, in the worker step
//   that the main-thread queue phase runs before it drains. The step runs on the
//   main thread, but while a job runs IsMainThread() is false, so the job behaves as
//   on a worker: a TaskCompletionSource it completes posts its awaiters to the queue,
//   which the same phase then drains. A run is the same on every machine.
// - Threaded: a pool of 1-2 real std::threads, for tests that want real concurrency.
//
// An exception that escapes a job is logged. Jobs still queued when the world goes
// are dropped; running ones are waited for (a job must not wait for the main thread
// while the world is being destroyed).
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class World;
namespace detail {
class MainQueueCore;
}

class WorkerExecutor {
public:
    enum class Mode { Deterministic, Threaded };

    explicit WorkerExecutor(World& world);
    ~WorkerExecutor();
    WorkerExecutor(const WorkerExecutor&) = delete;
    WorkerExecutor& operator=(const WorkerExecutor&) = delete;

    // Switches mode. Threaded starts `threads` threads (clamped to 1..2); going back to
    // deterministic waits for the running jobs and leaves the queued ones for the
    // worker step. Main thread only, never from inside a job.
    void SetMode(Mode mode, int threads = 2);
    Mode mode() const { return mode_; }

    // Queues `job` to run off the main thread (see the modes above). Any thread.
    void Run(std::function<void()> job);

    // The deterministic worker step: runs the jobs queued before it, in order (jobs
    // they queue wait for the next step). Does nothing in threaded mode. Called by the
    // main-thread queue phase.
    void RunQueued();

    // Threaded mode: blocks until no job is queued or running. Deterministic mode:
    // returns at once (the jobs run at the next frame's step). Main thread only.
    void WaitIdle();

    size_t queuedCount() const;

private:
    void ThreadLoop();
    void StopThreads();

    std::shared_ptr<detail::MainQueueCore> core_;
    Mode mode_ = Mode::Deterministic;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
