/*
 * Runs the ads services against the scripted test network and checks start-up, retries, shows,
 * counters and the interstitial gate. A test sets the init script before Boot and the show script
 * before DisplayAd, then steps frames until the network has answered. Requests go from a displayer
 * to the network, and its events come back through the callbacks to settle the task DisplayAd
 * returned. Most checks compare that task with the manager's counters, the load requests and the
 * trace, so the order of frames and checks matters.
 */
#include <cmath>

#include "v-liveops-modules/Code/Monetization/Ads/Manager/AdsManagerBase.h"
#include "v-liveops-modules/Code/Monetization/Ads/Modules/GameModuleAds.h"
#include "v-liveops-modules/Monetization/Ads/AdsRig.h"

namespace {

using ads_test::AdsTest;
using sdk::ads::AdKind;
using sdk::ads::ShowOutcome;

// ---- Start-up ------------------------------------------------------------------------

TEST_F(AdsTest, InstallerMakesTheEightServicesAtContainerStart) {
    Boot();
    // Asked before the test resolves any service, so a service cannot count as made merely because
    // the test looked it up.
    for (auto type : {std::type_index(typeid(liveops::IAdsManager)), std::type_index(typeid(liveops::IAdsInitializer)),
                      std::type_index(typeid(liveops::IAdsAOACallbacks)), std::type_index(typeid(liveops::IAdsAOADisplayer)),
                      std::type_index(typeid(liveops::IAdsIVCallbacks)), std::type_index(typeid(liveops::IAdsIVDisplayer)),
                      std::type_index(typeid(liveops::IAdsRVCallbacks)), std::type_index(typeid(liveops::IAdsRVDisplayer))})
        EXPECT_TRUE(container().IsMade(type)) << type.name();
    // The manager was injected with the displayers and counts their requests.
    auto* m = world.FindFirst<liveops::AdsManagerBase>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->adsRVDisplayer, rv());
    EXPECT_EQ(m->rewardedCallbacks, rvCallbacks());
}

TEST_F(AdsTest, SdkStartsOneSecondAfterTheServiceWithPrivacyFlagsInOrderAndLoadsOnlyAfterSuccess) {
    FillAll();
    // Half a second of latency opens a window in which initialisation is running but not answered.
    net().initScript().latencyMs = 500;
    Boot();
    world.Step();  // the services start
    const double started = world.time().unscaledTime;
    // Just short of the one-second delay: no call at all may have reached the SDK. The next 0.1 s
    // carries the clock past it, and all five calls arrive together.
    Seconds(0.95);
    EXPECT_TRUE(net().calls().empty());
    Seconds(0.1);
    const auto& calls = net().calls();
    ASSERT_EQ(calls.size(), 5u);
    const char* order[] = {"SetSdkConfiguration", "SetConsent", "SetAgeRestrictedUser", "SetDoNotSell", "InitializeSdk"};
    // Consent is the only flag passed as true; the last entry is the value recorded for the start
    // call itself. The settings must all be in place before InitializeSdk.
    const bool values[] = {false, true, false, false, true};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].call, order[i]);
        EXPECT_EQ(calls[i].value, values[i]) << order[i];
    }
    // The tolerance absorbs rounding in a clock that is summed frame by frame.
    EXPECT_GE(calls[0].unscaledTime - started, 1.0 - 1e-6);
    EXPECT_FALSE(manager()->Initialized());
    // While the SDK initialises nothing is loaded; IsRVLoaded asks the SDK directly.
    Seconds(0.4);
    // About 1.45 s have passed since the services started, and the answer is due at about 1.5 s. A
    // load request here would mean that the adapters did not wait for success.
    for (auto k : {AdKind::AppOpen, AdKind::Interstitial, AdKind::Rewarded}) EXPECT_EQ(net().Ad(k).loadRequests(), 0);
    EXPECT_FALSE(manager()->IsRVLoaded());
    Seconds(0.2);
    EXPECT_TRUE(manager()->Initialized());
    for (auto k : {AdKind::AppOpen, AdKind::Interstitial, AdKind::Rewarded}) EXPECT_EQ(net().Ad(k).loadRequests(), 1);
    // The adverts were requested just now; two frames let the fills arrive.
    Frames(2);
    EXPECT_TRUE(manager()->IsAOALoaded());
    EXPECT_TRUE(manager()->IsIVLoaded());
    EXPECT_TRUE(manager()->IsRVLoaded());
}

TEST_F(AdsTest, FailedInitCountsAsInitializedAndKeepsEveryGateClosed) {
    FillAll();
    net().initScript().succeed = false;
    std::vector<std::string> attempts;
    Boot();
    int failed = 0;
    // Subscribed between Boot and the one-second start, so the first failure cannot be missed.
    auto sub = container().Resolve<liveops::IAdsInitializer>()->OnInitializeFailedEvent().Subscribe([&] { ++failed; });
    auto a1 = rv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string r) { attempts.push_back("rv:" + r); });
    auto a2 = iv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string r) { attempts.push_back("iv:" + r); });
    Seconds(1.2);
    // Initialized means that the SDK has answered, not that it succeeded. Code that needs adverts
    // has to ask the gates instead.
    EXPECT_TRUE(manager()->Initialized());
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(Logged("[ADS] MAS initialized successfully"));
    EXPECT_TRUE(Logged("[ADS] MAS initialization failed (code 1: initialisation failed); next attempt in 2 s"));
    for (auto k : {AdKind::AppOpen, AdKind::Interstitial, AdKind::Rewarded}) EXPECT_EQ(net().Ad(k).loadRequests(), 0);
    // Even a driver asking for fill cannot open a gate after a failed start.
    std::string error;
    ASSERT_TRUE(net().ApplyDriverCommand("loaded", {"rv"}, &error)) << error;
    Seconds(0.5);
    EXPECT_FALSE(aoa()->CanDisplayAd("Default"));
    EXPECT_FALSE(iv()->CanDisplayAd("Default"));
    EXPECT_FALSE(rv()->CanDisplayAd("Default"));
    // Interstitial comes first because its gate was asked first. Both now give a reason, unlike
    // before the SDK has answered, when they refuse in silence.
    EXPECT_EQ(attempts, (std::vector<std::string>{"iv:NotCached", "rv:NotCached"}));
    // A refused show is settled inside the call, so no frame is needed before reading the result,
    // and it does not raise the counter.
    engine::Task<bool> shown = rv()->DisplayAd("CHARGE_WEAPON");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    EXPECT_EQ(manager()->DisplayedRVAmount(), 0);
}

TEST_F(AdsTest, AFailedInitIsRetriedWithACappedBackOffUntilItSucceeds) {
    FillAll();
    net().initScript().succeed = false;
    Boot();
    int failed = 0, succeeded = 0;
    auto* initializer = container().Resolve<liveops::IAdsInitializer>();
    auto f = initializer->OnInitializeFailedEvent().Subscribe([&] { ++failed; });
    auto s = initializer->OnInitializeSuccessEvent().Subscribe([&] { ++succeeded; });
    auto initCalls = [&] {
        int n = 0;
        // The comparison adds 1 for each start call and 0 for the other recorded calls.
        for (const auto& c : net().calls()) n += c.call == "InitializeSdk";
        return n;
    };
    // Attempts at 1 s, then 2, 4, 8, 16, 32, 60, 60 s after each failure (each takes 0.1 s).
    Seconds(1.2);
    EXPECT_EQ(initCalls(), 1);
    // The first failure came at about 1.1 s and the wait is 2 s, so the second attempt starts near
    // 3.1 s and has failed by 3.25 s.
    Seconds(2.05);
    EXPECT_EQ(initCalls(), 2);
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(Logged("[ADS] MAS initialization failed (code 1: initialisation failed); next attempt in 4 s"));
    // Attempts three to six start near 7.2, 15.3, 31.4 and 63.5 s, and the clock now stands at
    // 63.75 s. The sixth has just failed as well, so its wait is already logged.
    Seconds(60.5);
    EXPECT_EQ(initCalls(), 6);
    EXPECT_TRUE(Logged("[ADS] MAS initialization failed (code 1: initialisation failed); next attempt in 60 s"));
    // Doubling 32 would give 64; the cap turns that into 60.
    EXPECT_FALSE(Logged("[ADS] MAS initialization failed (code 1: initialisation failed); next attempt in 64 s"));
    // Changed while the initializer is waiting, so the seventh attempt, near 123.6 s, is the first
    // to succeed.
    net().initScript().succeed = true;
    Seconds(60.2);
    EXPECT_EQ(initCalls(), 7);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(Logged("[ADS] MAS initialized successfully"));
    Frames(2);
    EXPECT_TRUE(manager()->IsRVLoaded());  // the adapters started on the late success
    EXPECT_TRUE(rv()->CanDisplayAd("Default"));
    // Twice the longest wait, so a retry timer left running would show up as an eighth call.
    Seconds(120);
    EXPECT_EQ(initCalls(), 7);  // nothing more once it succeeded
}

TEST_F(AdsTest, GatesAreClosedWithoutReportBeforeInitialisation) {
    FillAll();
    Boot();
    int reports = 0;
    auto a1 = rv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string) { ++reports; });
    auto a2 = iv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string) { ++reports; });
    // Halfway to the SDK start, so the manager has no answer yet. The gates are closed, but a
    // caller asking this early is not reported as a failed attempt.
    Seconds(0.5);
    EXPECT_FALSE(aoa()->CanDisplayAd("Default"));
    EXPECT_FALSE(iv()->CanDisplayAd("Default"));
    EXPECT_FALSE(rv()->CanDisplayAd("Default"));
    EXPECT_EQ(reports, 0);
}

// ---- Rewarded shows ------------------------------------------------------------------------

struct RvCase {
    const char* name;
    ShowOutcome outcome;
    // Delay between close and reward, which matters only for CloseThenRewardLater; the other cases
    // leave it at 0.
    double lateRewardMs;
    bool expected;
    // The last part of the trace line for this show. It tells a show that never opened from one
    // closed early, though the task gives false for both.
    const char* traced;
};

TEST_F(AdsTest, RewardedShowResultFollowsTheShowScript) {
    // After a close the displayer waits a while for a late reward. 300 ms falls inside that wait
    // and pays out; 1.5 s falls outside it, so the task has already ended with false when the
    // reward comes.
    const RvCase cases[] = {
        {"reward then close", ShowOutcome::RewardThenClose, 0, true, "rewarded"},
        {"close, reward 300 ms later", ShowOutcome::CloseThenRewardLater, 300, true, "rewarded"},
        {"close, reward 1.5 s later", ShowOutcome::CloseThenRewardLater, 1500, false, "no_reward"},
        {"close without reward", ShowOutcome::CloseWithoutReward, 0, false, "no_reward"},
        {"open failed", ShowOutcome::OpenFailed, 0, false, "failed"},
    };
    FillAll();
    BootAndInitialize();
    // Starts at the one load made by initialisation and grows by one for each case, up to 6 after
    // the fifth.
    int expectedLoads = 1;
    for (const RvCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the lines of earlier cases, so exactly one result is expected below.
        world.Service<engine::Trace>().ClearLines();
        // Lets the advert requested at the end of the previous show arrive.
        Frames(3);
        ASSERT_TRUE(rv()->CanDisplayAd("HINT_UNLOCKITEM_RADAR"));
        auto& script = net().Script(AdKind::Rewarded);
        // Queued for a single show, so an outcome cannot leak into the next case.
        script.nextShows.push_back(c.outcome);
        script.lateRewardMs = c.lateRewardMs;
        // Read just before the request, because the counter must rise by one even in the case
        // where the advert fails to open.
        const int before = manager()->DisplayedRVAmount();
        engine::Task<bool> shown = rv()->DisplayAd("HINT_UNLOCKITEM_RADAR");
        EXPECT_EQ(manager()->DisplayedRVAmount(), before + 1);  // counted when requested
        EXPECT_EQ(rv()->LastDisplayedPlacement(), "HINT_UNLOCKITEM_RADAR");
        RunUntilDone(shown);
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), c.expected);
        EXPECT_EQ(AdResults(), std::vector<std::string>{std::string("rv:HINT_UNLOCKITEM_RADAR:") + c.traced});
        Seconds(1);  // let the close and a late reward of this show go by
        // A close or a show error asks for the next rewarded advert.
        ++expectedLoads;
        EXPECT_EQ(net().Rewarded().loadRequests(), expectedLoads);
    }
}

TEST_F(AdsTest, OnlyOneRewardedShowIsPendingAndALaterShowCannotTakeItsPlace) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    auto& script = net().Script(AdKind::Rewarded);
    // Sets the outcome for shows in general, where nextShows would cover just one.
    script.show = ShowOutcome::CloseThenRewardLater;
    script.lateRewardMs = 500;
    engine::Task<bool> first = rv()->DisplayAd("CHARGE_WEAPON");
    Frames(5);  // closed (and reloaded), the reward not come yet
    ASSERT_FALSE(first.IsCompleted());
    // An advert is ready again, so the refusal below can come only from the first show still
    // waiting, not from an empty cache.
    ASSERT_TRUE(manager()->IsRVLoaded());
    engine::Task<bool> second = rv()->DisplayAd("COMPLETE_INTERACTION");
    // Refused within the call. It leaves the first wait alone, is not counted as displayed and
    // never reaches the network.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(manager()->DisplayedRVAmount(), 1);
    EXPECT_EQ(net().Rewarded().shownPlacements().size(), 1u);
    RunUntilDone(first);
    EXPECT_TRUE(first.Result());
    // The refused request is traced first, because the first show ends only when its reward
    // arrives 500 ms after the close.
    EXPECT_EQ(AdResults(), (std::vector<std::string>{"rv:COMPLETE_INTERACTION:busy", "rv:CHARGE_WEAPON:rewarded"}));
}

TEST_F(AdsTest, RewardedWaitIgnoresRepeatedAndEarlyEvents) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    auto& cb = *world.FindFirst<liveops::Yodo1MASRVCallbacks>();
    // Raised by hand: nothing is opened yet, so the reward is not this show's.
    net().Script(AdKind::Rewarded).nextShows.push_back(ShowOutcome::CloseWithoutReward);
    // At 60 frames a second this is 12 frames, long enough for the advert to be open still when
    // the error is raised by hand.
    net().Script(AdKind::Rewarded).showDurationMs = 200;
    engine::Task<bool> shown = rv()->DisplayAd("Default");
    // A reward counts only once this show has opened; otherwise a late one from an earlier show
    // could pay for it.
    cb.onRVRewardReceivedEvent.Invoke(true);
    EXPECT_FALSE(shown.IsCompleted());
    Frames(2);  // opened
    // An error settles the wait with false at once, while the advert is still on screen.
    cb.onRVErrorEvent.Invoke(7);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    cb.onRVRewardReceivedEvent.Invoke(true);  // a second handler call on a finished wait
    EXPECT_FALSE(shown.Result());
    RunUntilDone(shown, 2);
}

TEST_F(AdsTest, RewardedShowWithNothingLoadedIsRefusedAtOnceAndCountsNothing) {
    BootAndInitialize();  // no fill
    std::vector<std::string> reasons;
    auto sub = rv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string p, std::string r) { reasons.push_back(p + ":" + r); });
    engine::Task<bool> shown = rv()->DisplayAd("CHARGE_WEAPON");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result());
    // The attempt event carries the placement and the reason, raised by DisplayAd itself without a
    // separate call to the gate.
    EXPECT_EQ(reasons, std::vector<std::string>{"CHARGE_WEAPON:NotCached"});
    EXPECT_EQ(manager()->DisplayedRVAmount(), 0);
    // The placement is recorded only for shows that go ahead, so a refusal leaves it empty.
    EXPECT_TRUE(rv()->LastDisplayedPlacement().empty());
}

TEST_F(AdsTest, DestroyingTheRewardedDisplayerEndsItsPendingWait) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    // Five seconds keep the advert open well past the moment its displayer is destroyed.
    net().Script(AdKind::Rewarded).showDurationMs = 5000;
    engine::Task<bool> shown = rv()->DisplayAd("Default");
    Frames(2);
    auto* displayer = world.FindFirst<liveops::Yodo1MASRVDisplayer>();
    ASSERT_NE(displayer, nullptr);
    world.Destroy(displayer->gameObject());
    world.Step();
    // A subscription left behind would later call into a destroyed component when the reward
    // arrives.
    EXPECT_EQ(rvCallbacks()->OnRVRewardReceivedEvent().listenerCount(), 0u) << "still subscribed";
    Seconds(6);  // the reward and close come with nobody left to take them
    // The wait ends as cancelled, not as false, so a caller can tell a vanished displayer from a
    // show without reward.
    EXPECT_TRUE(shown.IsCanceled());
}

// ---- App-open and interstitial shows ----------------------------------------------------

TEST_F(AdsTest, AppOpenCompletesOnCloseOrErrorAndInterstitialAtOnce) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    ASSERT_TRUE(aoa()->CanDisplayAd("Default"));
    engine::Task<bool> opened = aoa()->DisplayAd("Default");
    // Needed here because an app-open task stays pending until the advert closes or fails; the
    // interstitial further down needs no frames.
    RunUntilDone(opened);
    EXPECT_TRUE(opened.Result());
    EXPECT_EQ(manager()->DisplayedAOAAmount(), 1);
    // App-open adverts are loaded once: nothing is left, and a show fails.
    Frames(3);
    EXPECT_FALSE(manager()->IsAOALoaded());
    engine::Task<bool> again = aoa()->DisplayAd("Default");
    RunUntilDone(again);
    // DisplayAd went ahead without a loaded advert, and the show error settled the task with
    // false.
    EXPECT_FALSE(again.Result());

    net().Script(AdKind::Interstitial).nextShows.push_back(ShowOutcome::OpenFailed);
    engine::Task<bool> inter = iv()->DisplayAd("Default");
    ASSERT_TRUE(inter.IsCompleted());
    EXPECT_TRUE(inter.Result());  // true even though the advert then fails to open
    Frames(3);
    // One request came from initialisation and one from the failed show.
    EXPECT_EQ(net().Interstitial().loadRequests(), 2);  // the show error asked for the next one
    // The interstitial is traced as requested, not as failed, since its result is fixed before the
    // advert opens.
    EXPECT_EQ(AdResults(), (std::vector<std::string>{"aoa:Default:closed", "aoa:Default:failed", "iv:Default:requested"}));
}

// ---- Counters, clock and the interstitial gate ------------------------------------------------

TEST_F(AdsTest, AdClockRoundsScaledGameTimeHalfToEven) {
    Boot();
    struct {
        double time;
        int now;
    } cases[] = {{0.4, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {109.6, 110}};
    for (auto c : cases) {
        // Writes the scaled game clock directly; no frame is stepped, so the value is exact when
        // Now reads it.
        world.time().time = c.time;
        EXPECT_EQ(liveops::AdsManagerBase::Now(), c.now) << c.time;
        // Both request stamps are still 0, so the elapsed time equals the clock.
        EXPECT_EQ(manager()->ElapsedTimeWithoutDisplayingAds(), c.now) << "nothing requested yet";
    }
}

TEST_F(AdsTest, InterstitialGateUsesTheOlderOfTheLastTwoRequests) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    std::vector<std::string> reasons;
    auto sub = iv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string r) { reasons.push_back(r); });
    auto* m = world.FindFirst<liveops::AdsManagerBase>();
    // The first interstitial needs no waiting.
    world.time().time = 5;
    // Only 5 s have gone by, fewer than the limit, but the limit applies only once an interstitial
    // has been requested.
    EXPECT_TRUE(iv()->CanDisplayAd("Default"));
    world.time().time = 100;
    (void)iv()->DisplayAd("Default");
    // The stamp is taken from the clock at the request, not at the close.
    EXPECT_EQ(m->lastTimeIVDisplayedInSeconds, 100);
    EXPECT_EQ(manager()->DisplayedIVAmount(), 1);
    Frames(5);  // shown, closed, reloaded
    ASSERT_TRUE(manager()->IsIVLoaded());
    // No rewarded request yet: its stamp is 0, so the elapsed time is now itself.
    world.time().time = 110;
    // The elapsed time is the larger of 110 - 100 and 110 - 0. Until a rewarded advert has been
    // requested, its stamp of 0 therefore keeps this gate open.
    EXPECT_EQ(manager()->ElapsedTimeWithoutDisplayingAds(), 110);
    EXPECT_TRUE(iv()->CanDisplayAd("Default"));
    // With a rewarded request at 105 the elapsed time is max(10, 5).
    m->lastTimeRVDisplayedInSeconds = 105;
    // Now the two distances are 110 - 100 = 10 and 110 - 105 = 5, and the larger one is below the
    // limit.
    EXPECT_EQ(manager()->ElapsedTimeWithoutDisplayingAds(), 10);
    EXPECT_FALSE(iv()->CanDisplayAd("Default"));
    // Exactly the limit is too soon; one second more opens.
    m->lastTimeRVDisplayedInSeconds = 200;
    world.time().time = 130;
    // The rewarded stamp of 200 lies ahead of the clock and gives -70, so the interstitial
    // distance of 30 decides. The gate needs more than the limit, not just as much.
    EXPECT_EQ(manager()->ElapsedTimeWithoutDisplayingAds(), 30);
    EXPECT_FALSE(iv()->CanDisplayAd("Default"));
    world.time().time = 131;
    EXPECT_TRUE(iv()->CanDisplayAd("Default"));
    // With 31 s elapsed the gate was open a moment ago; the new limit applies to the next question
    // at once.
    iv()->SetAdsFrecuencyLimit(40);
    EXPECT_FALSE(iv()->CanDisplayAd("Default"));
    // One report for each refusal, at 110, at 130 and at 131 with the higher limit. The times the
    // gate was open added nothing.
    EXPECT_EQ(reasons, (std::vector<std::string>{"TooSoon", "TooSoon", "TooSoon"}));
}

}  // namespace
