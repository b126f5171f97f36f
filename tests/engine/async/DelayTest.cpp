#include "engine/async/Delay.h"

#include <gtest/gtest.h>

#include <thread>

#include "AsyncTestSupport.h"
#include "engine/async/MainThread.h"
#include "engine/core/Time.h"

namespace {

using asynctest::AsyncTest;
using engine::Task;

// Steps until `t` completes; returns the frame it completed in (-1 if it did not
// within `limit` frames).
int64_t FrameOfCompletion(engine::World& world, const Task<bool>& t, int limit = 600) {
    int64_t frame = -1;
    t.ContinueWith([&](const Task<bool>&) { frame = world.time().frameCount; });
    for (int i = 0; i < limit && frame < 0; ++i) world.Step();
    return frame;
}

TEST_F(AsyncTest, DelayCountsFramesOnTheUnscaledClock) {
    struct Case {
        double ms;
        float timeScale;
        int64_t frame;  // started in frame 0
    };
    const Case cases[] = {
        {200, 1.f, 12},         // 0.2 s at 60 Hz: exactly 12 frames, not 13
        {200, 0.f, 12},         // real time goes on while the game is paused
        {200, 2.f, 12},         // and is not sped up either
        {1000.0 / 60, 1.f, 1},  // one frame
        {1, 1.f, 1},            // anything shorter still waits for the next phase
        {1000, 1.f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        engine::World w;  // each case from frame 0
        w.time().timeScale = c.timeScale;
        w.Step();
        ASSERT_EQ(w.time().frameCount, 0);
        Task<bool> t = engine::Delay(c.ms);
        EXPECT_FALSE(t.IsCompleted());
        EXPECT_EQ(FrameOfCompletion(w, t), c.frame);
        EXPECT_TRUE(t.Result());
        EXPECT_EQ(w.Service<engine::MainThreadQueue>().timerCount(), 0u);
    }

    // Zero and negative delays have completed when the call returns.
    EXPECT_TRUE(engine::Delay(0).Result());
    EXPECT_TRUE(engine::Delay(-5).Result());
}

TEST_F(AsyncTest, CancelledDelayCompletesFalse) {
    world.Step();
    auto& queue = world.Service<engine::MainThreadQueue>();
    {
        // On the main thread: at once, inside Cancel, and the timer goes with it.
        engine::CancellationTokenSource cts;
        Task<bool> t = engine::Delay(1000, cts.Token());
        Frames(3);
        cts.Cancel();
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_FALSE(t.Result());
        EXPECT_EQ(queue.timerCount(), 0u);
    }
    {
        // From another thread: the task ends there, its awaiters resume at the next
        // queue phase.
        engine::CancellationTokenSource cts;
        Task<bool> t = engine::Delay(1000, cts.Token());
        bool resumed = false;
        t.ContinueWith([&](const Task<bool>& done) { resumed = !done.Result(); });
        std::thread([cts]() mutable { cts.Cancel(); }).join();
        EXPECT_FALSE(resumed);
        world.Step();
        EXPECT_TRUE(resumed);
        EXPECT_EQ(queue.timerCount(), 0u);
    }
    {
        // Already cancelled; and a cancel after the delay has ended changes nothing.
        engine::CancellationTokenSource cts;
        Task<bool> ok = engine::Delay(50, cts.Token());
        EXPECT_TRUE(FrameOfCompletion(world, ok) > 0);
        cts.Cancel();
        EXPECT_TRUE(ok.Result());
        EXPECT_FALSE(engine::Delay(50, cts.Token()).Result());
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
