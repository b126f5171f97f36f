/*
 * Exercises cancellation callbacks through a source, its token and the registrations that Register
 * returns: first their order and count on one thread, then Dispose racing a callback on a second
 * thread.
 */
#include "engine/async/CancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::CancellationTokenSource;
using engine::CancellationToken;

TEST(CancellationToken, CallbacksRunOnceInRegistrationOrderUnlessDisposed) {
    // A default-constructed token has no source, so its callback must never run; never is checked
    // at the end.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    bool never = false;
    auto inert = none.Register([&] { never = true; });

    CancellationTokenSource cts;
    CancellationToken token = cts.Token();
    std::vector<int> calls;
    auto r1 = token.Register([&] { calls.push_back(1); });
    auto r2 = token.Register([&] { calls.push_back(2); });
    auto r3 = token.Register([&] { calls.push_back(3); });
    r2.Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());
    cts.Cancel();
    // The second Cancel must not run the callbacks again.
    cts.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));

    // Registering on a cancelled token runs at once.
    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(never);
}

TEST(CancellationToken, DisposeWaitsForACallbackRunningOnAnotherThread) {
    CancellationTokenSource cts;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    auto reg = cts.Token().Register([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // The lambda holds a copy of the source, yet cancelling it reaches the callback registered
    // through the original: copies share state.
    std::thread canceller([cts]() mutable { cts.Cancel(); });
    while (!started) std::this_thread::yield();
    // The callback has started but sleeps 50 ms before setting finished, so a Dispose that
    // returned early would fail the next check.
    reg.Dispose();
    EXPECT_TRUE(finished);  // what the callback used may be freed now
    canceller.join();
}

}  // namespace
