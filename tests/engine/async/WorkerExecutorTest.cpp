/*
 * Hands jobs to the worker executor and checks where and when the work they complete carries on. A
 * coroutine waits on a TaskCompletionSource, a job sets its result, and a journal shows that the
 * coroutine resumes on the main thread during a world step. The first test uses the deterministic
 * mode; the second uses real threads and then switches back.
 */
#include "engine/async/WorkerExecutor.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"
#include "engine/async/MainThread.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace {

using asynctest::AsyncTest;
using engine::Task;
using engine::TaskCompletionSource;
using Journal = std::vector<std::string>;

Task<void> AwaitAndNote(Task<int> t, Journal* journal) {
    int v = co_await t;
    journal->push_back("resumed " + std::to_string(v) + (engine::MainThread::IsMainThread() ? " main" : " worker"));
}

TEST_F(AsyncTest, DeterministicWorkerJobsRunInTheQueuePhaseAsIfOffTheMainThread) {
    auto& worker = world.Service<engine::WorkerExecutor>();
    EXPECT_EQ(worker.mode(), engine::WorkerExecutor::Mode::Deterministic);
    Journal journal;
    TaskCompletionSource<int> tcs;
    Task<void> waiting = AwaitAndNote(tcs.Task(), &journal);

    worker.Run([&journal] { journal.push_back(engine::MainThread::IsMainThread() ? "job 1 main" : "job 1 worker"); });
    // The captured copy of tcs shares its state with the outer one, so setting the result here
    // completes the task that the waiting coroutine awaits.
    worker.Run([&journal, tcs]() mutable {
        journal.push_back("job 2");
        tcs.SetResult(9);  // as from a worker: posted, not resumed inside the job
        journal.push_back("job 2 done");
    });
    EXPECT_TRUE(journal.empty());
    world.Step();  // worker step, then the drain, in the same phase
    EXPECT_EQ(journal, (Journal{"job 1 worker", "job 2", "job 2 done", "resumed 9 main"}));
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(AsyncTest, ThreadedWorkerRunsJobsOnRealThreads) {
    auto& worker = world.Service<engine::WorkerExecutor>();
    worker.SetMode(engine::WorkerExecutor::Mode::Threaded, 2);
    Journal journal;
    TaskCompletionSource<int> tcs;
    Task<void> waiting = AwaitAndNote(tcs.Task(), &journal);
    std::thread::id jobThread;
    worker.Run([&jobThread, tcs]() mutable {
        jobThread = std::this_thread::get_id();
        tcs.SetResult(4);
    });
    worker.Run([] { throw std::runtime_error("job failure is logged"); });
    // WaitIdle must come before jobThread is read: a worker thread writes it without a lock.
    worker.WaitIdle();
    EXPECT_NE(jobThread, std::this_thread::get_id());
    // The result is set by now, but the resumption is only posted and needs the next world step to
    // run.
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_EQ(journal, (Journal{"resumed 4 main"}));
    // The throwing job costs one logged error; its exception does not reach this thread.
    EXPECT_EQ(log.errors().size(), 1u);

    // Back to deterministic: queued jobs wait for the worker step.
    worker.SetMode(engine::WorkerExecutor::Mode::Deterministic);
    bool ran = false;
    worker.Run([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    world.Step();
    EXPECT_TRUE(ran);
}

}  // namespace
