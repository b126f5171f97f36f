// The scene sequence over the real scenes: load waits, cut-scene insertion, overlay texts.
#include <gtest/gtest.h>

#include "Flow/GameManager.h"
#include "Flow/GamePlayController.h"
#include "Flow/TransitionManager.h"
#include "World/PuzlesManager.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using game::GameManager;
using game::GamePlayController;
using game::GameplayState;
using game::TransitionManager;
using testsupport::GameRun;

namespace {

// Every test starts in scene 2 and drives the game through TransitionManager::FadeOut. What
// happened is read from the trace: "scene_loaded" lines give the order of arrival, "fade" lines
// the overlay texts.
class SceneSequence : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override { ASSERT_TRUE(run.UntilScene(2)); }
    TransitionManager& tm() { return *TransitionManager::instance; }
    GameManager& gm() { return *GameManager::instance; }
    // Fades out towards `scene` and returns the seconds from the end of the fade-out
    // to the load of `expected` (the scene that actually arrives first).
    double LoadDelayAfterFade(int scene, float fade, int expected) {
        // The count is taken before the fade starts, so a scene that loads as soon as the fade
        // ends is still seen as new.
        const size_t loads = run.Lines("scene_loaded").size();
        tm().FadeOut(scene, fade);
        run.Seconds(fade);
        // The clock is read after the fade has run its length, so the result holds the wait alone.
        // A level trip with no wait comes out near 0 whatever its fade length.
        const double fadeEnd = run.Now();
        // EXPECT is used because the function returns a value; the ASSERT macros need a void
        // function.
        EXPECT_TRUE(run.StepUntil([&] { return run.Lines("scene_loaded").size() > loads; }, 20));
        EXPECT_EQ(run.Lines("scene_loaded").back()["index"], expected);
        return run.Now() - fadeEnd;
    }
    void GoToLevel(int scene) {
        tm().FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene, 20));
    }
};

TEST_F(SceneSequence, FirstLaunchPassesTheConfigurationSceneWithoutWaiting) {
    std::vector<int> order;
    for (const auto& l : run.Lines("scene_loaded")) order.push_back(l["index"]);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    auto loads = run.Lines("scene_loaded");
    // The gap is measured in frames, not seconds: scene 2 must load fewer than 3 frames after
    // scene 1.
    EXPECT_LT(loads[2]["frame"].get<int>() - loads[1]["frame"].get<int>(), 3);
}

// The wait depends on the scene being left as well as on the target. Both measured trips go to
// scene 2, first from scene 2 itself and then from level 4.
TEST_F(SceneSequence, MenuFromTheMenuWaitsEightSecondsAndFromALevelTwo) {
    EXPECT_NEAR(LoadDelayAfterFade(2, 0.5f, 2), 8.0, 0.1);
    GoToLevel(4);
    EXPECT_NEAR(LoadDelayAfterFade(2, 0.5f, 2), 2.0, 0.1);
}

// The order matters: the first trip leaves the menu for scene 3, and the second starts from there,
// which makes it a trip between levels.
TEST_F(SceneSequence, StartingARunWaitsTwoSecondsAndLevelTripsLoadAtOnce) {
    EXPECT_NEAR(LoadDelayAfterFade(3, 1.f, 3), 2.0, 0.1);
    EXPECT_NEAR(LoadDelayAfterFade(5, 1.f, 5), 0.0, 0.1);
}

TEST_F(SceneSequence, DueCutSceneIsSlippedInFrontOfTheNextLevel) {
    GoToLevel(4);
    // This completed puzzle is what makes the cut scene due. The single FadeOut(5) below then
    // leads to scene 10 first and on to scene 5, with no second call from the test.
    game::PuzlesManager::instance->MarkCompleted(game::PuzleName::CONVENCER_LISS);
    tm().FadeOut(5, 0.5f);
    ASSERT_TRUE(run.UntilScene(10));
    // previousScene follows each leg of the detour: 4 while in the cut scene, then 10 on reaching
    // level 5.
    EXPECT_EQ(tm().previousScene, 4);
    ASSERT_TRUE(run.UntilScene(5));
    EXPECT_EQ(tm().previousScene, 10);
    EXPECT_TRUE(gm().cutScenes[0].completed);
}

TEST_F(SceneSequence, NoCutSceneAfterACatchOrTheEnding) {
    game::PuzlesManager::instance->MarkCompleted(game::PuzleName::CONVENCER_LISS);
    // Pointers to members let one body test both flags. Each flag is set only after level 4 has
    // been reached and cleared at the end, so the two are never set together.
    for (auto flag : {&GameManager::playerCatched, &GameManager::gameCompleted}) {
        GoToLevel(4);
        gm().*flag = true;
        const size_t before = run.Lines("scene_loaded").size();
        tm().FadeOut(5, 0.5f);
        ASSERT_TRUE(run.UntilScene(5));
        auto loads = run.Lines("scene_loaded");
        // Reaching scene 5 would not prove enough, since a trip through the cut scene ends there
        // too. Exactly one new load shows that nothing came in between.
        ASSERT_EQ(loads.size(), before + 1);
        EXPECT_EQ(loads.back()["index"], 5);
        gm().*flag = false;
    }
}

// One way of leaving a level. `hit` chooses between the two texts of a catch, and `lives` tells
// whether the fade's trace line should carry a count of lives.
struct OverlayCase {
    const char* name;
    GameplayState state;
    bool hit;
    std::string text;
    bool lives;
};

TEST_F(SceneSequence, OverlayTextFollowsTheWayTheLevelIsLeft) {
    const OverlayCase cases[] = {
        {"trip", GameplayState::Playing, false, "Travelling to the camping site...", false},
        {"catch", GameplayState::Catched, false, "You were caught!", true},
        {"hazard", GameplayState::Catched, true, "You died!", true},
        {"game over", GameplayState::GameOver, false, "He caught you too many times...", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoToLevel(4);
        // The state is set after level 4 has loaded, because the controller belongs to the loaded
        // level.
        GamePlayController::instance->gameplayState.Reset(c.state);
        gm().playerGotHit = c.hit;
        gm().usedLifesAmount = 1;
        tm().FadeOut(7, 0.5f);
        // The line is read with no step after FadeOut, so the text must be chosen and traced
        // within that call.
        auto fade = run.Lines("fade").back();
        EXPECT_EQ(fade["dir"], "out");
        EXPECT_EQ(fade["text"], c.text);
        EXPECT_EQ(fade.contains("lives"), c.lives);
        if (c.lives) {
            // A run has 3 lives and 1 is used, which leaves 2.
            EXPECT_EQ(fade["lives"], 2);
        }
        ASSERT_TRUE(run.UntilScene(7));
        // The flag is cleared here because the next case travels to level 4 before it sets its own
        // value.
        gm().playerGotHit = false;
    }
}

TEST_F(SceneSequence, ArrivingInTheNeighbourhoodShowsOnlyTheLoadingText) {
    tm().FadeOut(3, 0.5f);
    EXPECT_EQ(run.Lines("fade").back()["text"], TransitionManager::kLoadingText);
    ASSERT_TRUE(run.UntilScene(3));
    // The latest fade line is now the one for arriving, and it must be free of lives although the
    // scene is a playable one.
    auto in = run.Lines("fade").back();
    EXPECT_EQ(in["dir"], "in");
    EXPECT_FALSE(in.contains("lives"));
    // Any other level shows the lives left on arrival.
    tm().FadeOut(4, 0.5f);
    ASSERT_TRUE(run.UntilScene(4));
    EXPECT_EQ(run.Lines("fade").back()["lives"], 3);
}

TEST_F(SceneSequence, CompletedGameShowsNoOverlayText) {
    GoToLevel(4);
    gm().gameCompleted = true;
    tm().FadeOut(6, 0.5f);
    // The text is checked twice, on leaving level 4 and after arriving in level 6, because each
    // fade writes its own line.
    EXPECT_TRUE(run.Lines("fade").back()["text"].is_null());
    ASSERT_TRUE(run.UntilScene(6));
    EXPECT_TRUE(run.Lines("fade").back()["text"].is_null());
}

TEST_F(SceneSequence, LeavingTheCutSceneSceneReadsNoStaleLevelController) {
    // Scene 10 has no level controller and no map: the fade out of it must not read
    // the unloaded level's objects.
    GoToLevel(4);
    game::PuzlesManager::instance->MarkCompleted(game::PuzleName::CONVENCER_LISS);
    tm().FadeOut(5, 0.5f);
    ASSERT_TRUE(run.UntilScene(10));
    // The instance reads as empty once its level is unloaded. It is filled again on arrival in
    // level 5, so code that runs in between has to test it first.
    EXPECT_FALSE(GamePlayController::instance);
    ASSERT_TRUE(run.UntilScene(5));
    EXPECT_TRUE(GamePlayController::instance);
}

TEST_F(SceneSequence, FadeManagerStateOverAFullTrip) {
    tm().FadeOut(3, 1.f);
    EXPECT_TRUE(tm().loading);
    ASSERT_TRUE(run.UntilScene(3));
    // `loading` outlasts the load itself: it is set by FadeOut, still set on arrival, and cleared
    // within the 3.1 s that follow.
    EXPECT_TRUE(tm().loading);
    run.Seconds(3.1);
    EXPECT_FALSE(tm().loading);
    EXPECT_EQ(game::TransitionManager::GetSceneType(0), game::SceneType::CONFIG);
    EXPECT_EQ(game::TransitionManager::GetSceneType(10), game::SceneType::CUTSCENE);
}

}  // namespace
