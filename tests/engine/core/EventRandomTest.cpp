/*
 * Checks two small engine parts: events, whose listeners are held by subscription objects, and the
 * seeded random generator. The event tests change subscriptions during a raise and destroy event
 * and subscription in either order. The random tests check the ends of the ranges and the seeds of
 * named streams.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/event/Event.h"

namespace {

// A raise goes through the listeners present when it began. One added meanwhile waits for the next
// raise, and one removed meanwhile is skipped.
TEST(Event, ListenersRunInOrderOverASnapshot) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    engine::Subscription second;
    engine::Subscription late;
    auto first = ev.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Reset();  // unsubscribed during the raise: skipped
        // Without this check the second raise would subscribe again and replace late while it is
        // still due to run.
        if (!late.active())
            late = ev.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int) { calls.push_back("second"); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(Event, SubscriptionEndsWithItsOwnerAndOutlivingTheEventIsSafe) {
    int n = 0;
    engine::Subscription outlives;
    {
        engine::Event<> ev;
        {
            auto s = ev.Subscribe([&] { ++n; });
            ev.Invoke();
        }
        ev.Invoke();
        outlives = ev.Subscribe([&] { ++n; });
    }
    // The event is already gone, so the reset must not reach into it.
    outlives.Reset();
    EXPECT_EQ(n, 1);
}

TEST(Random, RangesFollowTheGameConventions) {
    engine::Random r(42);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // integer ranges exclude the top
        float f = r.Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    // A value of exactly 1 is rare, so up to 2^26 draws are allowed; the loop stops at the first
    // hit.
    for (int i = 0; i < 1 << 26 && !sawMax; ++i) sawMax = r.Value() == 1.f;
    EXPECT_TRUE(sawMax);  // float ranges include the top
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, StreamsAreSeededPerPurpose) {
    engine::Random a(engine::Random::StreamSeed(7, "items")), b(engine::Random::StreamSeed(7, "items"));
    engine::Random c(engine::Random::StreamSeed(7, "codes"));
    EXPECT_EQ(a.NextU64(), b.NextU64());
    EXPECT_NE(a.NextU64(), c.NextU64());
}

}  // namespace
