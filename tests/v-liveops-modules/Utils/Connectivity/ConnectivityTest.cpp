/*
 * Drives the connectivity checks against a local HTTP server and compares results, events, timing
 * and request counts. A check asks the first address and turns to the second if that fails; the
 * tool caches the outcome, and the checker component repeats checks and raises events. Two kinds
 * of time are mixed: a frame advances world time by a sixtieth of a second, which drives the
 * repeat intervals, while requests and time-outs need real time, which StepUntil lets pass. The
 * last test covers a simpler checker that polls reachability instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "v-liveops-modules/Code/Utils/Connectivity/ConnectivityChecker.h"
#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"
#include "v-liveops-modules/Code/Utils/Connectivity/NetworkConnectivityChecker.h"
#include "v-liveops-modules/Code/Utils/Connectivity/NetworkReachability.h"
#include "v-liveops-modules/Code/Utils/Connectivity/OnCheckConnection.h"
#include "v-liveops-modules/Utils/Connectivity/LoopbackHttpServer.h"
#include "support/WorldFixture.h"

namespace {

using liveops::InternetConnectionCheckerTool;
using liveops::NetworkConnectivityChecker;
using Clock = std::chrono::steady_clock;

class Connectivity : public testsupport::WorldTest {
protected:
    testsupport::LoopbackHttpServer server;
    InternetConnectionCheckerTool* tool = nullptr;
    // Seconds reported by the tool's clock in the tests that install it, so that a cached result
    // can be aged without waiting.
    double fakeNow = 0;

    void SetUp() override {
        tool = &InternetConnectionCheckerTool::Current();
        UseUrls("/ok", "/status/200");
        Frames(1);
    }
    void UseUrls(const char* first, const char* second) { tool->SetTestUrls({server.Url(first), server.Url(second)}); }
    // Steps frames (letting real time pass for the requests) until `done` or `seconds`
    // of real time; returns whether `done` came true.
    template <class F>
    bool StepUntil(F done, double seconds = 5.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            world.Step();
            // A step adds a sixtieth of a second of world time but may take little more than this
            // millisecond, so a five-second interval, 300 steps, fits within the default real-time
            // limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The time-out is set before the next frame, so it is in place when the component starts.
    NetworkConnectivityChecker& MakeChecker(int timeOutMs = 5000) {
        auto& c = world.CreateGameObject("connectivity").AddComponent<NetworkConnectivityChecker>();
        c.timeOut = timeOutMs;
        return c;
    }
};

TEST_F(Connectivity, OnlineAtStartRaisesTrueThenRechecksEveryFiveSeconds) {
    NetworkConnectivityChecker& checker = MakeChecker();
    std::vector<bool> events;
    auto sub = checker.OnConnectionStatusChanged().Subscribe([&](bool s) { events.push_back(s); });
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(server.Count("/ok"), 1);
    EXPECT_TRUE(checker.IsConnectionAvailable());

    Frames(295);  // under 5 s of real (unscaled) time: no new request yet
    EXPECT_EQ(server.Count("/ok"), 1);
    ASSERT_TRUE(StepUntil([&] { return server.Count("/ok") == 2; }));
    // The server counts a request before its answer is back, so the check has to finish before the
    // absence of a second event means anything.
    ASSERT_TRUE(StepUntil([&] { return tool->requestsInFlight() == 0; }));
    Frames(2);
    EXPECT_EQ(server.Count("/status/200"), 0);  // never asked while the first answers
    EXPECT_EQ(events.size(), 1u);              // no change, no event
}

TEST_F(Connectivity, ASecondAddressThatAnswersMakesTheCheckPositive) {
    tool->SetTimeOut(300);
    // The server sends a Location of /ok with its replies, so following the redirect in the third
    // case would make it come out online.
    struct Case {
        const char* first;
        const char* second;
        bool online;
    } cases[] = {
        {"/status/404", "/ok", true},
        {"/hang", "/ok", true},
        {"/status/302", "/status/500", false},  // a redirect is not followed and is not success
        {"/status/204", "/ok", true},
        {"/status/404", "/hang", false},
    };
    for (const Case& c : cases) {
        UseUrls(c.first, c.second);
        engine::Task<bool> check = tool->Check({}, true);
        ASSERT_TRUE(StepUntil([&] { return check.IsCompleted(); })) << c.first << " " << c.second;
        EXPECT_EQ(check.Result(), c.online) << c.first << " " << c.second;
        EXPECT_EQ(tool->GetCachedValue(), c.online);
    }
    // Nothing that answers at all (a closed port) is negative too.
    tool->SetTestUrls({"http://127.0.0.1:1/", "http://127.0.0.1:1/"});
    engine::Task<bool> closed = tool->Check({}, true);
    ASSERT_TRUE(StepUntil([&] { return closed.IsCompleted(); }));
    EXPECT_FALSE(closed.Result());
}

TEST_F(Connectivity, OfflineCheckTakesTwoTimeOutsAndTheNextStartsHalfASecondLater) {
    UseUrls("/hang", "/hang");
    NetworkConnectivityChecker& checker = MakeChecker(250);
    std::vector<bool> events;
    auto sub = checker.OnConnectionStatusChanged().Subscribe([&](bool s) { events.push_back(s); });
    const auto start = Clock::now();
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    // Two addresses at 250 ms each make about 500 ms; the bound leaves 50 ms of slack.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_EQ(events, std::vector<bool>{false});  // raised even though it is false
    EXPECT_EQ(server.Count("/hang"), 2);
    EXPECT_FALSE(checker.IsConnectionAvailable());

    Frames(28);  // 0.47 s of unscaled time
    // Gives a request that was sent too early the real time to reach the server and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Count("/hang"), 2);
    ASSERT_TRUE(StepUntil([&] { return server.Count("/hang") == 3; }, 1.0));
}

TEST_F(Connectivity, UnforcedChecksAnswerFromTheCacheWhileItIsFresh) {
    // The clock stands still until the test moves it, so ages are exact: the positive result,
    // recorded at 0, is still valid at 2 and no longer at 6.
    tool->SetClock([this] { return fakeNow; });
    // Before any check has completed an unforced check makes one.
    engine::Task<bool> first = tool->Check({}, false);
    ASSERT_TRUE(StepUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(server.Count("/ok"), 1);

    fakeNow = 2;
    engine::Task<bool> cached = tool->Check({}, false);
    EXPECT_TRUE(cached.IsCompleted());  // no request, no wait
    EXPECT_TRUE(cached.Result());
    EXPECT_EQ(server.Count("/ok"), 1);

    fakeNow = 6;
    engine::Task<bool> stale = tool->Check({}, false);
    EXPECT_FALSE(stale.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return stale.IsCompleted(); }));
    EXPECT_EQ(server.Count("/ok"), 2);

    // Negative results stay valid for 0.5 s.
    UseUrls("/status/500", "/status/500");
    engine::Task<bool> negative = tool->Check({}, true);
    ASSERT_TRUE(StepUntil([&] { return negative.IsCompleted(); }));
    // The negative result was recorded at 6, so it is 0.4 seconds old here and 0.6 at the last
    // step, on either side of its limit.
    fakeNow = 6.4;
    engine::Task<bool> stillNegative = tool->Check({}, false);
    EXPECT_TRUE(stillNegative.IsCompleted());
    EXPECT_FALSE(stillNegative.Result());
    fakeNow = 6.6;
    EXPECT_FALSE(tool->Check({}, false).IsCompleted());
}

TEST_F(Connectivity, TwoUnforcedChecksShareOneRequest) {
    engine::Task<bool> a = tool->Check({}, false);
    engine::Task<bool> b = tool->Check({}, false);
    ASSERT_TRUE(StepUntil([&] { return a.IsCompleted() && b.IsCompleted(); }));
    EXPECT_TRUE(a.Result());
    EXPECT_TRUE(b.Result());
    // Both checks were started before a frame ran; the second shares the outcome of the first, so
    // the server sees a single request.
    EXPECT_EQ(server.Total(), 1);
}

TEST_F(Connectivity, DestroyingTheCheckerStopsItAndItsCancelledCheckRecordsNothing) {
    tool->SetClock([this] { return fakeNow; });
    UseUrls("/ok", "/hang");
    // With a time-out of 20 seconds, a waiter that goes on within 5 must have been released by the
    // cancellation.
    NetworkConnectivityChecker& checker = MakeChecker(20000);
    ASSERT_TRUE(StepUntil([&] { return tool->GetCachedValue(); }));
    UseUrls("/hang", "/hang");
    ASSERT_TRUE(StepUntil([&] { return server.Count("/hang") == 1; }, 8.0));  // the next periodic check runs
    // An unforced check waiting on the periodic one goes on once it is cancelled.
    fakeNow = 1000;  // the cached result is stale: the waiter must check for itself
    engine::CancellationTokenSource waiterCts;
    engine::Task<bool> waiter = tool->Check(waiterCts.Token(), false);
    engine::Destroy(checker.gameObject());
    const auto start = Clock::now();
    ASSERT_TRUE(StepUntil([&] { return server.Count("/hang") >= 2; }, 5.0));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));  // far sooner than the time-out
    // A stored false would have been fresh at 1000 and would have answered the waiter, which
    // instead had to send a request of its own.
    EXPECT_TRUE(tool->GetCachedValue());                      // the cancelled check recorded nothing
    EXPECT_FALSE(waiter.IsCompleted());                       // its own check is under way
    waiterCts.Cancel();
    ASSERT_TRUE(StepUntil([&] { return waiter.IsCompleted() && tool->requestsInFlight() == 0; }));
    EXPECT_TRUE(tool->GetCachedValue());
}

TEST_F(Connectivity, CancelledChecksRecordNothingAndQueuedRequestsAreNeverSent) {
    tool->SetTimeOut(3000);
    engine::Task<bool> positive = tool->Check({}, true);
    ASSERT_TRUE(StepUntil([&] { return positive.IsCompleted(); }));
    // A known positive result comes first, so that a cancelled check that stored its false would
    // show up below.
    ASSERT_TRUE(tool->GetCachedValue());

    UseUrls("/hang", "/hang");
    engine::CancellationTokenSource cts;
    engine::Task<bool> first = tool->Check(cts.Token(), true);
    engine::Task<bool> second = tool->Check(cts.Token(), true);  // queued behind the first
    // The first request now occupies the single worker, so the second is still waiting in the
    // queue when the shared token is cancelled.
    ASSERT_TRUE(StepUntil([&] { return server.Count("/hang") == 1; }));
    cts.Cancel();
    ASSERT_TRUE(StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(tool->GetCachedValue());  // still the last real result
    EXPECT_EQ(server.Count("/hang"), 1);  // the queued request was dropped unsent
    EXPECT_EQ(tool->requestsInFlight(), 0u);
    EXPECT_EQ(tool->workersStarted(), 1);  // every request went through the one worker
}

TEST_F(Connectivity, IsConnectionAvailableBeforeTheFirstResultStartsNoSecondLoop) {
    UseUrls("/hang", "/ok");
    NetworkConnectivityChecker& checker = MakeChecker(800);
    EXPECT_FALSE(checker.IsConnectionAvailable());  // before Start: nothing to run under
    Frames(1);
    EXPECT_TRUE(checker.automaticCheckStarted);
    EXPECT_FALSE(checker.IsConnectionAvailable());
    EXPECT_FALSE(checker.IsConnectionAvailable());
    // Gives a second request, had the two calls started one, time to reach the server before the
    // count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    EXPECT_EQ(server.Count("/hang"), 1);
    // The first address runs into its 800 ms time-out, then /ok answers and the result becomes
    // true.
    ASSERT_TRUE(StepUntil([&] { return checker.IsConnectionAvailable(); }));
    EXPECT_EQ(server.Count("/hang"), 1);
    EXPECT_EQ(server.Count("/ok"), 1);
}

TEST_F(Connectivity, InstantQueryNeverBlocksAndRaisesOnlyOnAChange) {
    UseUrls("/hang", "/ok");
    NetworkConnectivityChecker& checker = MakeChecker(400);
    // Set before the first frame so that the automatic loop does not start; the checks below then
    // come from the instant queries alone.
    checker.startAutomaticCheckOnStart = false;
    Frames(1);
    std::vector<bool> events;
    auto sub = checker.OnConnectionStatusChanged().Subscribe([&](bool s) { events.push_back(s); });
    const auto start = Clock::now();
    EXPECT_FALSE(checker.IsConnectionAvailableInstant());  // nothing known yet, and no wait
    EXPECT_FALSE(checker.IsConnectionAvailableInstant());  // no second check while one runs
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(server.Count("/hang"), 1);
    EXPECT_EQ(server.Count("/ok"), 1);

    EXPECT_TRUE(checker.IsConnectionAvailableInstant());  // the cached answer
    ASSERT_TRUE(StepUntil([&] { return server.Count("/ok") == 2 && tool->requestsInFlight() == 0; }));
    Frames(2);
    EXPECT_EQ(events.size(), 1u);  // unchanged, no event
    UseUrls("/status/503", "/status/404");
    // The query returns the previous answer and starts a check in the background, so it still says
    // true here; the change arrives later as an event.
    EXPECT_TRUE(checker.IsConnectionAvailableInstant());
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_FALSE(checker.IsConnectionAvailableInstant());
}

// A hook that records what it is told.
class RecordingHook : public liveops::OnCheckConnection {
public:
    std::vector<bool> statuses;
    void Use(liveops::IConnectivityChecker* c) { connectivityChecker = c; }

protected:
    void DoOnConnectionStatusChanged(bool status) override { statuses.push_back(status); }
};

TEST_F(Connectivity, ReachabilityCheckerAndHooks) {
    bool reachable = true;
    // The override and the time scale are static, and the override refers to a local variable, so
    // both are put back at the end of the test.
    liveops::NetworkReachability::SetOverride([&] { return reachable; });
    engine::GameObject& go = world.CreateGameObject("reach");
    auto& checker = go.AddComponent<liveops::ConnectivityChecker>();
    checker.checkInterval = 2.f;
    auto& hook = world.CreateGameObject("hook").AddComponent<RecordingHook>();
    hook.Use(&checker);
    auto& lonely = world.CreateGameObject("lonely").AddComponent<RecordingHook>();  // no checker: nothing
    engine::Time::setTimeScale(0);  // real-time checks go on while paused
    // The first report is due at one second: 59 frames fall just short of it and the sixtieth
    // reaches it.
    Frames(59);
    EXPECT_TRUE(hook.statuses.empty());
    Frames(1);
    EXPECT_EQ(hook.statuses, std::vector<bool>{true});  // after 1 s, unchanged or not
    reachable = false;
    // The plain query repeats the last polled value, while the instant one asks at once. The poll
    // 120 frames later, after the 2-second interval, makes the plain one catch up and raises the
    // event.
    EXPECT_TRUE(checker.IsConnectionAvailable());
    EXPECT_FALSE(checker.IsConnectionAvailableInstant());
    Frames(120);
    EXPECT_EQ(hook.statuses, (std::vector<bool>{true, false}));
    Frames(240);
    EXPECT_EQ(hook.statuses.size(), 2u);
    // The checker outlives this hook, so the change back to reachable has to be raised without
    // touching the destroyed listener; 130 frames cover one interval.
    engine::Destroy(hook.gameObject());
    Frames(1);
    reachable = true;
    Frames(130);
    EXPECT_TRUE(checker.IsConnectionAvailable());
    EXPECT_TRUE(lonely.statuses.empty());
    engine::Time::setTimeScale(1);
    liveops::NetworkReachability::SetOverride({});
}

}  // namespace
