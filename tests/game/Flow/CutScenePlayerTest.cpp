// Scene 10's cut-scene player on a trip with a due cut-scene: plays with subtitles to
// half a second before its end, the skip key, and an id without an entry.
#include <gtest/gtest.h>

#include "Flow/CutSceneBetweenScenesBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/TransitionManager.h"
#include "Flow/UIEventsManager.h"
#include "World/PuzlesManager.h"
#include "engine/anim/TimelinePlayer.h"
#include "support/GameRun.h"

using game::CutSceneBetweenScenesBehaviour;
using testsupport::GameRun;

namespace {

// Checks the scene played between two levels when a cut-scene is due: its length and subtitles,
// skipping it, and an id with no entry. SetUp makes one due by going to level 4, completing a
// puzzle and leaving for level 5, which leads into scene 10 first. Each test starts from that
// arrival and follows the run on to level 5.
class CutScenePlayer : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        game::TransitionManager::instance->FadeOut(4, 0.1f);
        ASSERT_TRUE(run.UntilScene(4, 20));
        // Has to come before the trip is requested, since the completed puzzle is what makes
        // cut-scene 0 due.
        game::PuzlesManager::instance->MarkCompleted(game::PuzleName::CONVENCER_LISS);
        game::TransitionManager::instance->FadeOut(5, 0.5f);
        ASSERT_TRUE(run.UntilScene(10, 20));
        arrived = run.Now();
    }
    // When scene 10 began to fade out to the destination (−1: not yet).
    double FadeOutToFiveAt() {
        // SetUp itself asked for a fade to 5, so lines older than the arrival are left out.
        for (auto& l : run.Lines("fade"))
            if (l["dir"] == "out" && l["scene"] == 5 && l["t"].get<double>() >= arrived) return l["t"].get<double>();
        return -1;
    }
    double arrived = 0;
};

TEST_F(CutScenePlayer, PlaysWithSubtitlesAndLeavesHalfASecondBeforeTheEnd) {
    const double loaded = run.Now();
    ASSERT_TRUE(run.StepUntil([&] { return FadeOutToFiveAt() >= 0; }, 20));
    // The timeline lasts 12 s, so the fade is expected 11.5 s after arrival.
    EXPECT_NEAR(FadeOutToFiveAt() - loaded, 12.0 - 0.5, 0.1);
    std::vector<std::string> shown;
    for (auto& l : run.Lines("subtitle")) shown.push_back(l["term"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"cutscene_title_0", "cutscene_0_line_1", "cutscene_0_line_2",
                                               "cutscene_0_line_3"}));
    ASSERT_TRUE(run.UntilScene(5, 10));
    EXPECT_TRUE(game::GameManager::instance->cutScenes[0].completed);
}

TEST_F(CutScenePlayer, TheSkipKeyJumpsToTheEndMarginAndLeaves) {
    run.Seconds(2);
    game::UIEventsManager::instance->OnClickedUI("skipcutscene_clickbutton", nullptr, "");
    run.Frames(2);
    auto* current = CutSceneBetweenScenesBehaviour::instance->currentScene();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->cutscene->evaluatedTime().has_value());
    // The skip lands on the same margin, 12 - 0.5 = 11.5, and not on the very end, which leaves
    // the usual fade to run.
    EXPECT_NEAR(*current->cutscene->evaluatedTime(), 11.5, 1e-6);
    EXPECT_GE(FadeOutToFiveAt(), 0);
    ASSERT_TRUE(run.UntilScene(5, 10));
}

TEST_F(CutScenePlayer, AnIdWithoutAnEntryLogsAndStillReachesTheDestination) {
    // Stops the routines begun on arrival, so that what follows comes from id 7 alone.
    CutSceneBetweenScenesBehaviour::instance->StopAllRoutines();
    CutSceneBetweenScenesBehaviour::instance->SetCutScene(7);
    EXPECT_EQ(CutSceneBetweenScenesBehaviour::instance->currentScene(), nullptr);
    ASSERT_TRUE(run.UntilScene(5, 10));
}

}  // namespace
