// The game's rewarded paths over the real ad service and the test ad network, as the
// headless driver's `ads` command scripts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Actors/PlayerInteraction.h"
#include "Flow/GamePlayController.h"
#include "Flow/TransitionManager.h"
#include "World/InteractableItem.h"
#include "engine/di/Container.h"
#include "sdk/ads/TestAdNetwork.h"
#include "support/GameRun.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"

namespace {

// Counts the calls that reach the item instead of acting on them, so a test can tell a granted
// reward from a refused one.
class Assisted : public game::InteractableItem {
public:
    int completes = 0;
    void CompleteInteract() override { ++completes; }
};

class RewardedAds : public ::testing::Test {
protected:
    testsupport::GameRun run;
    // Each test gets its own run and starts in scene 4. Scene 2 is awaited first, and only then is
    // the transition manager's instance used to fade on to the level.
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        game::TransitionManager::instance->FadeOut(4, 0.1f);
        ASSERT_TRUE(run.UntilScene(4));
    }
    // A command the network refuses fails the test with the reason it wrote into `why`.
    void Ads(const std::string& action, std::vector<std::string> words) {
        std::string why;
        ASSERT_TRUE(sdk::ads::TestAdNetwork::Of(run.world()).ApplyDriverCommand(action, words, &why)) << why;
    }
    // Gives one "placement result" string for each rewarded-video line, in trace order, so that a
    // test can compare the whole run of shows at once.
    std::vector<std::string> AdResults() {
        std::vector<std::string> out;
        for (auto& l : run.Lines("ad"))
            if (l["kind"] == "rv") out.push_back(l["placement"].get<std::string>() + " " + l["result"].get<std::string>());
        return out;
    }
};

// No Ads() call is made here, so the network keeps its starting state: the manager is initialized
// but has no video loaded, and the placement cannot be displayed.
TEST_F(RewardedAds, ShippedGameHasNoFillSoTheAssistIsRefused) {
    auto* manager = run.world().Service<engine::Container>().Resolve<liveops::IAdsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_FALSE(manager->IsRVLoaded());
    auto& level = *game::GamePlayController::instance;
    ASSERT_NE(level.adsRVDisplayer, nullptr);  // the real service, injected
    EXPECT_FALSE(level.adsRVDisplayer->CanDisplayAd("COMPLETE_INTERACTION"));
}

TEST_F(RewardedAds, ScriptedFillAndRewardCompleteTheInteractionAndANoRewardDoesNot) {
    auto& w = run.world();
    run.Seconds(0.5);  // the hut places and wakes the player (and his own ray) first
    auto& ray = w.CreateGameObject("Ray").AddComponent<game::PlayerInteraction>();
    auto& door = w.CreateGameObject("Door").AddComponent<Assisted>();
    // The ray is given its item by hand, so OnClickCompleteInteract has a target without any
    // aiming.
    ray.hasInteraction = true;
    ray.currentInteractionItem = &door;
    ray.canInteract = false;  // aimed by the test: the hut's own door in view must not take the aim
    auto& level = *game::GamePlayController::instance;

    // The fill and the reward answer are set first, then a second of game time passes before the
    // manager is asked whether a video is loaded.
    Ads("loaded", {"rv"});
    Ads("reward", {"yes"});
    run.Seconds(1);
    ASSERT_TRUE(w.Service<engine::Container>().Resolve<liveops::IAdsManager>()->IsRVLoaded());
    level.OnClickCompleteInteract();
    run.Seconds(2);
    EXPECT_EQ(door.completes, 1);

    // Only the answer changes. The second show still takes place, as the two entries in AdResults
    // prove, but completes stays at 1 because no reward was given.
    Ads("reward", {"no"});
    run.Seconds(1);
    level.OnClickCompleteInteract();
    run.Seconds(3);
    EXPECT_EQ(door.completes, 1);
    EXPECT_EQ(AdResults(), (std::vector<std::string>{"COMPLETE_INTERACTION rewarded", "COMPLETE_INTERACTION no_reward"}));

    // Each show reached the game's cloud analytics as its event family, and the trace.
    std::vector<std::string> sent;
    std::ifstream in(run.dataDir() / "cloud" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) sent.push_back(nlohmann::json::parse(line)["name"]);
    auto count = [](const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    };
    // One show is sent under three names, from the placement down to the general event, so two
    // shows give two of each. Names are compared whole, so Ad_Displayed does not also count the
    // longer ones.
    EXPECT_EQ(count(sent, "Ad_Displayed_RV_COMPLETE_INTERACTION"), 2);
    EXPECT_EQ(count(sent, "Ad_Displayed_RV"), 2);
    EXPECT_EQ(count(sent, "Ad_Displayed"), 2);
    std::vector<std::string> traced;
    for (auto& l : run.Lines("analytics"))
        if (l["sink"] == "cloud") traced.push_back(l["name"]);
    EXPECT_EQ(count(traced, "Ad_Displayed_RV_COMPLETE_INTERACTION"), 2);
}

TEST_F(RewardedAds, ARefusedShowIsSentAsAnAttempt) {
    auto& level = *game::GamePlayController::instance;
    // Asking is enough to send the attempt: the result is ignored and no show is requested. One
    // frame runs before the trace is read.
    level.adsRVDisplayer->CanDisplayAd("CHARGE_WEAPON");  // no fill: refused, reported
    run.Frames(1);
    std::vector<std::string> traced;
    for (auto& l : run.Lines("analytics"))
        if (l["sink"] == "cloud") traced.push_back(l["name"]);
    EXPECT_NE(std::find(traced.begin(), traced.end(), "Ad_Attempted_RV_CHARGE_WEAPON"), traced.end());
}

}  // namespace
