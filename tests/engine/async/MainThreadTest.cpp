/*
 * Checks the queue that brings work back to the thread stepping the world: posted calls first,
 * then timers. Nothing runs when it is posted or added; world.Step drains what is due, so the
 * tests alternate between queueing, stepping and reading the recorded order.
 */
#include "engine/async/MainThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"

namespace {

using asynctest::AsyncTest;

TEST_F(AsyncTest, PostedCallsRunInPostOrderAtTheQueuePhase) {
    auto& queue = world.Service<engine::MainThreadQueue>();
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    EXPECT_TRUE(queue.IsMainThread());

    queue.Post([&] { order.push_back("main 1"); });
    // Joining before the next Post fixes this call's place between "main 1" and "main 2", and
    // keeps the captured locals from being used by two threads at once.
    std::thread([&] {
        EXPECT_FALSE(engine::MainThread::IsMainThread());
        engine::MainThread::Post([&] {
            order.push_back("thread");
            threads.push_back(std::this_thread::get_id());
        });
    }).join();
    engine::MainThread::Post([&] {
        order.push_back("main 2");
        // Posted while the queue drains: waits for the next frame.
        engine::MainThread::Post([&] { order.push_back("next frame"); });
        throw std::runtime_error("a failing call is logged, the rest still run");
    });
    engine::MainThread::Post([&] { order.push_back("main 3"); });
    EXPECT_TRUE(order.empty());

    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"main 1", "thread", "main 2", "main 3"}));
    ASSERT_EQ(threads.size(), 1u);
    // The call posted from the other thread ran on the thread that stepped the world.
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    world.Step();
    EXPECT_EQ(order.back(), "next frame");
    // One error for the one throwing call; the second step adds none.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(AsyncTest, RealTimeTimersFireInDueOrder) {
    auto& queue = world.Service<engine::MainThreadQueue>();
    world.Step();
    std::vector<int> fired;
    queue.AddRealTimeTimer(0.1, [&] { fired.push_back(2); });
    queue.AddRealTimeTimer(0.05, [&] { fired.push_back(1); });
    const uint64_t cancelled = queue.AddRealTimeTimer(0.05, [&] { fired.push_back(-1); });
    queue.AddRealTimeTimer(0.1, [&] { fired.push_back(3); });
    queue.CancelTimer(cancelled);
    Frames(5);  // frames 1-5: 0.05 s not reached before frame 3
    EXPECT_EQ(fired, (std::vector<int>{1}));
    // At 60 steps a second, 0.1 s is due at frame 6. The two timers sharing that time fire in the
    // order they were added, 2 before 3.
    Frames(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

}  // namespace
