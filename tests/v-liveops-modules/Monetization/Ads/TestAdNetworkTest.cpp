/*
 * Runs the scripted ad network inside a test world and checks which events it delivers, in what
 * order and on which thread. Watch turns the callbacks of one advert kind into strings in a shared
 * list, with error codes appended; the tests set a script, load or show, step frames and compare
 * the list. Unless pumping is manual, results arrive while frames are stepped and not inside the
 * calls, so an expectation needs enough frames before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/WorkerExecutor.h"
#include "sdk/ads/TestAdNetwork.h"
#include "support/WorldFixture.h"

namespace {

using sdk::ads::AdKind;
using sdk::ads::Fill;
using sdk::ads::ShowOutcome;
using sdk::ads::TestAdNetwork;

class TestAdNetworkTest : public testsupport::WorldTest {
protected:
    TestAdNetwork& net() { return TestAdNetwork::Of(world); }
    std::vector<std::string> events;
    std::vector<engine::Subscription> subs;
    // The strings do not say which advert they came from, so watching a second kind in the same
    // test would mix both in `events`.
    void Watch(AdKind kind) {
        auto& ad = net().Ad(kind);
        subs.push_back(ad.OnLoaded.Subscribe([this] { events.push_back("loaded"); }));
        subs.push_back(ad.OnLoadFailed.Subscribe([this](sdk::ads::AdError e) { events.push_back("loadFailed:" + std::to_string(e.code)); }));
        subs.push_back(ad.OnOpened.Subscribe([this] { events.push_back("opened"); }));
        subs.push_back(ad.OnOpenFailed.Subscribe([this](sdk::ads::AdError e) { events.push_back("openFailed:" + std::to_string(e.code)); }));
        subs.push_back(ad.OnClosed.Subscribe([this] { events.push_back("closed"); }));
        subs.push_back(ad.OnRewardEarned.Subscribe([this] { events.push_back("reward"); }));
    }
    // With a zero delay the outcome is delivered within two frames. IsInitialized also becomes
    // true after a failed start, so the assertion suits either value of `ok`.
    void Initialize(bool ok = true) {
        net().initScript() = {ok, 0};
        net().InitializeSdk();
        Frames(2);
        ASSERT_TRUE(net().IsInitialized());
    }
};

TEST_F(TestAdNetworkTest, ShowScriptsDeliverTheirEventsInOrderOnTheMainThread) {
    struct Case {
        ShowOutcome outcome;
        std::vector<std::string> events;
    } cases[] = {
        {ShowOutcome::RewardThenClose, {"opened", "reward", "closed"}},
        {ShowOutcome::CloseThenRewardLater, {"opened", "closed", "reward"}},
        {ShowOutcome::CloseWithoutReward, {"opened", "closed"}},
        {ShowOutcome::OpenFailed, {"openFailed:5"}},
    };
    Initialize();
    Watch(AdKind::Rewarded);
    net().Script(AdKind::Rewarded).fill = Fill::Always;
    // Matters to the case whose reward comes after closing: 100 ms is six frames, well inside the
    // 20 stepped after a show.
    net().Script(AdKind::Rewarded).lateRewardMs = 100;
    for (const Case& c : cases) {
        events.clear();
        net().Rewarded().LoadAd();
        Frames(2);
        ASSERT_TRUE(net().Rewarded().IsLoaded());
        net().Script(AdKind::Rewarded).show = c.outcome;
        net().Rewarded().ShowAd("p");
        EXPECT_FALSE(net().Rewarded().IsLoaded()) << "a show uses its advert up";
        EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "nothing is delivered inside the call";
        Frames(20);
        std::vector<std::string> expected{"loaded"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(events, expected);
    }
    // A show with nothing loaded fails to open.
    events.clear();
    net().Rewarded().ShowAd("p");
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"openFailed:4"});
}

TEST_F(TestAdNetworkTest, FillModesAndLatencyAndLoadsBeforeInitialisation) {
    Watch(AdKind::Interstitial);
    net().Interstitial().LoadAd();  // before initialisation
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"loadFailed:2"});
    Initialize();
    auto& script = net().Script(AdKind::Interstitial);
    script.fill = Fill::Scripted;
    // A load takes one entry: the first fails, the second fills, and the third finds the list used
    // up.
    script.fillSequence = {false, true};
    script.loadLatencyMs = 500;
    events.clear();
    net().Interstitial().LoadAd();
    // At 60 frames a second, 29 frames are about 483 ms, still short of the 500 ms latency; two
    // more bring it to about 517 ms.
    Frames(29);
    EXPECT_TRUE(events.empty());
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"loadFailed:3"});
    net().Interstitial().LoadAd();
    net().Interstitial().LoadAd();  // ignored while loading
    Frames(32);
    EXPECT_EQ(events, (std::vector<std::string>{"loadFailed:3", "loaded"}));
    net().Interstitial().ShowAd("x");
    Frames(3);
    net().Interstitial().LoadAd();  // the sequence is used up: no fill
    Frames(32);
    EXPECT_EQ(events.back(), "loadFailed:3");
}

// With manual pumping a due event is only counted as held, however many frames pass, and takes
// effect when Pump is called, which returns 1 here for the one event.
TEST_F(TestAdNetworkTest, ManualPumpHoldsDueEventsUntilPumped) {
    net().SetManualPump(true);
    net().initScript().latencyMs = 0;
    net().InitializeSdk();
    Frames(3);
    EXPECT_FALSE(net().IsInitialized());
    EXPECT_EQ(net().heldCount(), 1u);
    EXPECT_EQ(net().Pump(), 1);
    EXPECT_TRUE(net().IsInitializedSuccessfully());
}

TEST_F(TestAdNetworkTest, ThreadedModeDeliversOnTheMainThread) {
    net().SetMode(TestAdNetwork::Mode::Threaded);
    net().initScript().latencyMs = 20;
    // A default thread id matches no running thread, so the comparison below fails if the callback
    // never ran.
    std::thread::id deliveredOn;
    auto sub = net().OnSdkInitialized.Subscribe([&](bool, sdk::ads::AdError) { deliveredOn = std::this_thread::get_id(); });
    net().InitializeSdk();
    // The worker needs real time and the delivery needs frames, so the loop gives both; the cap of
    // 500 rounds keeps a lost event from hanging the test.
    for (int i = 0; i < 500 && !net().IsInitialized(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.Step();
    }
    ASSERT_TRUE(net().IsInitialized());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    world.Service<engine::WorkerExecutor>().SetMode(engine::WorkerExecutor::Mode::Deterministic);
}

TEST_F(TestAdNetworkTest, DriverCommandsScriptTheNetwork) {
    Initialize();
    Watch(AdKind::Rewarded);
    std::string error;
    // Shipped default: no fill.
    EXPECT_EQ(net().Script(AdKind::Rewarded).fill, Fill::Never);
    ASSERT_TRUE(net().ApplyDriverCommand("loaded", {"rv"}, &error)) << error;
    Frames(2);
    EXPECT_TRUE(net().Rewarded().IsLoaded());
    ASSERT_TRUE(net().ApplyDriverCommand("reward", {"no"}, &error)) << error;
    EXPECT_EQ(net().Script(AdKind::Rewarded).show, ShowOutcome::CloseWithoutReward);
    ASSERT_TRUE(net().ApplyDriverCommand("reward", {"late"}, &error)) << error;
    EXPECT_EQ(net().Script(AdKind::Rewarded).show, ShowOutcome::CloseThenRewardLater);
    ASSERT_TRUE(net().ApplyDriverCommand("fail", {"open", "iv"}, &error)) << error;
    EXPECT_EQ(net().Script(AdKind::Interstitial).nextShows.size(), 1u);
    // Switching off both discards the loaded advert and sets the fill back to Never, so a later
    // load would get none.
    ASSERT_TRUE(net().ApplyDriverCommand("loaded", {"rv", "off"}, &error)) << error;
    EXPECT_FALSE(net().Rewarded().IsLoaded());
    EXPECT_EQ(net().Script(AdKind::Rewarded).fill, Fill::Never);

    const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
        {"loaded", {}}, {"loaded", {"xx"}}, {"loaded", {"rv", "maybe"}}, {"reward", {"perhaps"}},
        {"fail", {}},   {"fail", {"open", "zz"}}, {"fail", {"init"}} /* already initialised */, {"explode", {}}};
    for (const auto& [action, words] : bad) {
        // Cleared on each round so that a message left by the previous command cannot pass for
        // this one's.
        error.clear();
        EXPECT_FALSE(net().ApplyDriverCommand(action, words, &error)) << action;
        EXPECT_FALSE(error.empty()) << action;
    }
}

TEST_F(TestAdNetworkTest, FailInitBeforeItEndsMakesTheInitialisationFail) {
    // Starts as true so that the test fails if the callback never arrives.
    bool success = true;
    auto sub = net().OnSdkInitialized.Subscribe([&](bool ok, sdk::ads::AdError) { success = ok; });
    net().initScript().latencyMs = 200;
    net().InitializeSdk();
    std::string error;
    // The command has to come before the 200 ms are over; the 15 frames below are 250 ms.
    // IsInitialized then says that the start has ended, not that it succeeded.
    ASSERT_TRUE(net().ApplyDriverCommand("fail", {"init"}, &error)) << error;
    Frames(15);
    EXPECT_TRUE(net().IsInitialized());
    EXPECT_FALSE(success);
    EXPECT_FALSE(net().IsInitializedSuccessfully());
}

}  // namespace
