#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"
#include "engine/async/MainThread.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace {

using asynctest::AsyncTest;
using asynctest::Sentinel;
using engine::Task;
using engine::TaskCompletionSource;
using Journal = std::vector<std::string>;

Task<int> AddOneAfter(Task<int> input, Journal* journal) {
    journal->push_back("start");
    int v = co_await input;
    journal->push_back("resumed");
    co_return v + 1;
}

Task<int> Immediate(int v) { co_return v; }

Task<void> Throws(Task<void> gate, std::string what) {
    co_await gate;
    throw std::runtime_error(what);
}

Task<std::string> CatchInner(Task<void> inner) {
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "nothing";
}

Task<void> AwaitOnly(Task<void> inner) { co_await inner; }

TEST_F(AsyncTest, TaskRunsEagerlyAndResumesInlineOnMainThreadCompletion) {
    Journal journal;
    TaskCompletionSource<int> tcs;
    Task<int> t = AddOneAfter(tcs.Task(), &journal);
    EXPECT_EQ(journal, (Journal{"start"}));  // ran up to its first suspension
    EXPECT_FALSE(t.IsCompleted());

    tcs.SetResult(41);  // main thread: the awaiter runs inside SetResult
    EXPECT_EQ(journal, (Journal{"start", "resumed"}));
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 42);

    // A coroutine that never suspends has finished when the call returns; awaiting a
    // finished task does not suspend either.
    Task<int> done = Immediate(7);
    EXPECT_EQ(done.Result(), 7);
    Journal j2;
    EXPECT_EQ(AddOneAfter(done, &j2).Result(), 8);
    EXPECT_EQ(j2, (Journal{"start", "resumed"}));
}

TEST_F(AsyncTest, CompletionFromAnotherThreadResumesOnMainThreadAtTheNextStep) {
    Journal journal;
    TaskCompletionSource<int> tcs;
    std::thread::id resumedOn;
    Task<int> t = AddOneAfter(tcs.Task(), &journal);
    bool continued = false;
    t.ContinueWith([&](const Task<int>& done) {
        resumedOn = std::this_thread::get_id();
        continued = done.Result() == 6;
    });

    std::thread worker([tcs]() mutable {
        EXPECT_FALSE(engine::MainThread::IsMainThread());
        tcs.SetResult(5);
    });
    worker.join();
    EXPECT_EQ(journal, (Journal{"start"}));  // completed, but not resumed off the main thread
    EXPECT_FALSE(t.IsCompleted());

    world.Step();
    EXPECT_EQ(journal, (Journal{"start", "resumed"}));
    EXPECT_EQ(t.Result(), 6);
    EXPECT_TRUE(continued);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(engine::MainThread::IsMainThread());
}

TEST_F(AsyncTest, FaultsPropagateToAwaitersAndOnlyUnobservedOnesAreLogged) {
    {
        // Caught by the awaiting coroutine: observed, nothing logged.
        TaskCompletionSource<void> gate;
        Task<std::string> outer = CatchInner(Throws(gate.Task(), "boom"));
        gate.SetResult();
        EXPECT_EQ(outer.Result(), "caught boom");
    }
    {
        // Not caught: the awaiting task faults with the same exception.
        TaskCompletionSource<void> gate;
        Task<void> outer = AwaitOnly(Throws(gate.Task(), "deep"));
        gate.SetResult();
        ASSERT_TRUE(outer.IsFaulted());
        EXPECT_THROW(
            {
                try {
                    outer.Result();
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "deep");
                    throw;
                }
            },
            std::runtime_error);
    }
    EXPECT_TRUE(log.errors().empty());

    {
        // Fire and forget: logged once the last handle is gone, and the process goes on.
        TaskCompletionSource<void> gate;
        (void)Throws(gate.Task(), "lost fault");
        gate.SetResult();
    }
    {
        // Faulted from a source, held, then dropped unobserved.
        TaskCompletionSource<int> tcs;
        Task<int> held = tcs.Task();
        tcs.SetException(std::make_exception_ptr(std::runtime_error("dropped fault")));
        EXPECT_TRUE(held.IsFaulted());
    }
    {
        // Looked at through Exception(): observed.
        Task<int> seen = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("seen")));
        EXPECT_TRUE(seen.Exception() != nullptr);
    }
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("lost fault"), std::string::npos);
    EXPECT_NE(errors[1].find("dropped fault"), std::string::npos);
}

TEST_F(AsyncTest, CancellationReachesAwaitersWithoutCountingAsAFault) {
    TaskCompletionSource<void> tcs;
    Task<void> outer = AwaitOnly(tcs.Task());
    Task<std::string> catcher = CatchInner(tcs.Task());
    EXPECT_TRUE(tcs.TrySetCanceled());
    EXPECT_FALSE(tcs.TrySetCanceled());
    EXPECT_TRUE(outer.IsCanceled());  // OperationCanceled escaping a task cancels it
    EXPECT_THROW(outer.Result(), engine::OperationCanceled);
    EXPECT_TRUE(catcher.IsCanceled());  // not a runtime_error: passes through the catch
    EXPECT_TRUE(log.errors().empty());

    // Completing twice: Try* says so, Set* logs it.
    tcs.SetResult();
    EXPECT_EQ(log.errors().size(), 1u);
}

// ---- Owner binding --------------------------------------------------------------------------

class Waiter : public engine::Component {
public:
    Journal* journal = nullptr;
    int* frames = nullptr;
    Task<void> WaitFor(Task<int> input) {
        Sentinel s(frames);
        co_await engine::BindOwner(*this);
        journal->push_back("bound");
        int v = co_await input;
        journal->push_back("after " + std::to_string(v));  // must never run once destroyed
    }
};

TEST_F(AsyncTest, DestroyedOwnerIsNeverResumedAndItsTaskEndsCanceled) {
    struct Case {
        const char* name;
        bool finishDestroy;   // run the frame that carries out the destruction
        bool fromThread;      // complete from another thread (posted resumption)
    };
    const Case cases[] = {
        {"destroyed, main-thread completion", true, false},
        {"destroyed, worker completion", true, true},
        {"destruction requested this frame", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        int frames = 0;
        auto& go = world.CreateGameObject("waiter");
        auto& waiter = go.AddComponent<Waiter>();
        waiter.journal = &journal;
        waiter.frames = &frames;
        TaskCompletionSource<int> tcs;
        Task<void> t = waiter.WaitFor(tcs.Task());
        Task<void> watcher = AwaitOnly(t);  // someone else awaiting the owned task
        EXPECT_EQ(journal, (Journal{"bound"}));

        world.Destroy(go);
        if (c.finishDestroy) world.Step();
        if (c.fromThread) {
            std::thread([tcs]() mutable { tcs.SetResult(1); }).join();
            world.Step();
        } else {
            tcs.SetResult(1);
        }
        EXPECT_EQ(journal, (Journal{"bound"}));
        EXPECT_EQ(frames, 1);  // the frame (and its locals) went
        EXPECT_TRUE(t.IsCanceled());
        EXPECT_TRUE(watcher.IsCanceled());
        world.Step();
    }

    // Binding an owner that is already being destroyed ends the task at once.
    Journal journal;
    int frames = 0;
    auto& go = world.CreateGameObject("late");
    auto& waiter = go.AddComponent<Waiter>();
    waiter.journal = &journal;
    waiter.frames = &frames;
    world.Destroy(go);
    Task<void> t = waiter.WaitFor(Task<int>::FromResult(3));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(AsyncTest, ContinueWithRunsOnTheMainThreadAndSkipsAGoneOwner) {
    Journal journal;
    TaskCompletionSource<int> tcs;
    Task<int> t = tcs.Task();
    auto& go = world.CreateGameObject("listener");
    auto& owner = go.AddComponent<Waiter>();
    t.ContinueWith([&](const Task<int>& done) { journal.push_back("free " + std::to_string(done.Result())); });
    t.ContinueWith(owner, [&](const Task<int>&) { journal.push_back("owned"); });
    world.Destroy(go);
    world.Step();
    tcs.SetResult(2);
    EXPECT_EQ(journal, (Journal{"free 2"}));

    // Attached after the end: runs at once on the main thread.
    t.ContinueWith([&](const Task<int>&) { journal.push_back("late"); });
    EXPECT_EQ(journal, (Journal{"free 2", "late"}));
}

// ---- Abandonment and teardown ------------------------------------------------------------------

Task<void> HoldsSentinel(Task<int> input, int* destroyed, Journal* journal) {
    Sentinel s(destroyed);
    co_await input;
    journal->push_back("resumed");
}

TEST_F(AsyncTest, DroppedSourceDestroysItsWaitersWithoutResumingThem) {
    Journal journal;
    int destroyed = 0;
    Task<void> t;
    {
        TaskCompletionSource<int> tcs;
        TaskCompletionSource<int> copy = tcs;
        t = HoldsSentinel(tcs.Task(), &destroyed, &journal);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(t.IsCanceled());
}

TEST(AsyncTeardown, WorldEndDropsPendingResumptionsWithoutRunningThem) {
    asynctest::ErrorCapture log;
    Journal journal;
    int destroyed = 0;
    std::shared_ptr<engine::detail::MainQueueCore> core;
    {
        engine::World world;
        TaskCompletionSource<int> tcs;
        (void)HoldsSentinel(tcs.Task(), &destroyed, &journal);
        core = world.Service<engine::MainThreadQueue>().core();
        // Completed off the main thread: the resumption sits in the queue when the world ends.
        std::thread([tcs]() mutable { tcs.SetResult(1); }).join();
        EXPECT_EQ(core->postedCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(core->Post([] {}));  // a closed queue refuses further work
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
