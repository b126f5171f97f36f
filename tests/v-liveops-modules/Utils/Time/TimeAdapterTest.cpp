/*
 * Runs the same timing checks against two implementations of the time interface, a component on a
 * game object and a plain object, by stepping the world and counting frames until a task
 * completes. The expected counts rest on 60 frames per game second at time scale 1. The last test
 * covers the helper that awaits a completion source under a cancellation token, and steps no
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "v-liveops-modules/Code/Utils/Time/AsyncAwaiter.h"
#include "v-liveops-modules/Code/Utils/Time/BasicTimeAdapter.h"
#include "v-liveops-modules/Code/Utils/Time/TimeAdapter.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

namespace {

using liveops::ITimeAdapter;
using liveops::TimeSpan;

// The coroutine holds references to both arguments, so the adapter and the vector must outlive the
// task. Noting the frame number after each yield shows in which frame it was resumed.
engine::Task<void> TwoYields(ITimeAdapter& t, std::vector<int64_t>& frames) {
    co_await t.Yield();
    frames.push_back(engine::Time::frameCount());
    co_await t.Yield();
    frames.push_back(engine::Time::frameCount());
}

// Runs every case against the component and its plain twin.
class TimeAdapterTest : public testsupport::WorldTest {
protected:
    liveops::BasicTimeAdapter basic;
    std::vector<ITimeAdapter*> adapters;
    void SetUp() override {
        Frames(1);
        // Both pointers are borrowed: the component belongs to its game object and the plain
        // adapter to this fixture.
        adapters = {&world.CreateGameObject("time").AddComponent<liveops::TimeAdapter>(), &basic};
    }
    // Frames stepped until `task` ends (up to `limit`; limit + 1 when it never does).
    template <class T>
    int FramesUntilDone(const engine::Task<T>& task, int limit = 600) {
        // The step comes before the test, so 1 means done within the next frame. A task that had
        // already ended would give 1 too, which is why some tests check IsCompleted first.
        for (int n = 1; n <= limit; ++n) {
            world.Step();
            if (task.IsCompleted()) return n;
        }
        return limit + 1;
    }
};

TEST_F(TimeAdapterTest, DelaysRunOnGameTimeAndHoldWhilePaused) {
    for (ITimeAdapter* t : adapters) {
        engine::Task<void> d = t->Delay(1000);
        Frames(24);  // 0.4 s
        engine::Time::setTimeScale(0);
        Frames(120);
        EXPECT_FALSE(d.IsCompleted());
        engine::Time::setTimeScale(1);
        // 1000 ms are 60 frames. 24 ran before the pause and the 120 paused ones count for
        // nothing, which leaves 36.
        EXPECT_EQ(FramesUntilDone(d), 36);  // the remaining 0.6 s
        EXPECT_TRUE(d.IsCompletedSuccessfully());

        engine::Time::setTimeScale(2);
        // At scale 2 each frame advances game time by 1/30 s, so half a second takes 15 frames.
        EXPECT_EQ(FramesUntilDone(t->Delay(TimeSpan(std::chrono::milliseconds(500)))), 15);
        // The scale is global, so it is put back before the next adapter takes its turn.
        engine::Time::setTimeScale(1);
    }
}

TEST_F(TimeAdapterTest, ZeroAndNegativeDelaysEndAtTheFirstTest) {
    for (ITimeAdapter* t : adapters) {
        for (int ms : {0, -5}) {
            engine::Task<void> d = t->Delay(ms);
            // Even a delay of zero is still open here and ends in the next frame, so code awaiting
            // it does not go on within the same call.
            EXPECT_FALSE(d.IsCompleted());
            EXPECT_EQ(FramesUntilDone(d), 1) << ms;
        }
    }
}

TEST_F(TimeAdapterTest, ACancelledTokenEndsTheWaitAtTheNextFrame) {
    for (ITimeAdapter* t : adapters) {
        engine::CancellationTokenSource a, b;
        engine::Task<void> ms = t->Delay(1000, a.Token());
        engine::Task<void> span = t->Delay(TimeSpan(std::chrono::seconds(1)), b.Token());
        Frames(12);
        a.Cancel();
        b.Cancel();
        // Cancelling does not end the tasks on the spot; the waits notice it when the next frame
        // runs.
        EXPECT_FALSE(ms.IsCompleted());
        Frames(1);
        EXPECT_TRUE(ms.IsCanceled());  // the millisecond form reports the cancellation
        EXPECT_TRUE(span.IsCompletedSuccessfully());  // the span form completes

        // A token that is never cancelled changes nothing; one cancelled at pause still ends.
        engine::CancellationTokenSource c;
        engine::Time::setTimeScale(0);
        // With game time stopped this delay cannot run out by itself, so its end one frame after
        // the cancel shows that the token is looked at during a pause too.
        engine::Task<void> paused = t->Delay(1000, c.Token());
        Frames(30);
        c.Cancel();
        EXPECT_EQ(FramesUntilDone(paused), 1);
        engine::Time::setTimeScale(1);
    }
}

TEST_F(TimeAdapterTest, YieldsEndAtTheEndsOfConsecutiveFrames) {
    for (ITimeAdapter* t : adapters) {
        std::vector<int64_t> frames;
        engine::Task<void> run = TwoYields(*t, frames);
        // No frame has been stepped since the call above, so this is the frame count at which the
        // coroutine was started.
        const int64_t start = engine::Time::frameCount();
        Frames(1);
        ASSERT_EQ(frames.size(), 1u);
        Frames(1);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], start + 1);
        EXPECT_EQ(frames[1], start + 2);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
    }
}

TEST_F(TimeAdapterTest, AwaitTaskTurnsACancellationIntoACompletion) {
    engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    engine::TaskCompletionSource<bool> left;
    engine::Task<void> atOnce = liveops::AsyncAwaiter::AwaitTask(left, cancelled.Token());
    // A token cancelled beforehand ends the wait at once and leaves the source open, unlike the
    // later cancel below, which completes the source.
    EXPECT_TRUE(atOnce.IsCompletedSuccessfully());
    EXPECT_FALSE(left.Task().IsCompleted());

    engine::CancellationTokenSource later;
    engine::TaskCompletionSource<bool> source;
    engine::Task<void> waiting = liveops::AsyncAwaiter::AwaitTask(source, later.Token());
    EXPECT_FALSE(waiting.IsCompleted());
    // The cancel completes the source with true, and that in turn finishes the waiting task. It
    // all happens inside this call, so the checks hold without a frame in between.
    later.Cancel();
    EXPECT_TRUE(source.Task().IsCompletedSuccessfully());
    EXPECT_TRUE(source.Task().Result());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    engine::TaskCompletionSource<bool> faulting;
    engine::CancellationTokenSource unused;
    engine::Task<void> faulted = liveops::AsyncAwaiter::AwaitTask(faulting, unused.Token());
    // Only a cancellation is turned into a completion; an exception set on the source passes on to
    // the waiting task.
    faulting.SetException(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_NE(faulted.Exception(), nullptr);
}

}  // namespace
