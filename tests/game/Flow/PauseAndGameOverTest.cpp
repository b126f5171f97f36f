// The pause window (lives, sounds and music held where they are) and the game-over
// window's way back to the menu.
#include <gtest/gtest.h>

#include "Flow/GameManager.h"
#include "Flow/GameOverWindowController.h"
#include "Flow/GameplayPauseController.h"
#include "Flow/TransitionManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using testsupport::GameRun;

namespace {

// Plays the real game into a level to pause it while sounds are running, and into scene 9 to leave
// by the game-over window. The pause test follows the time scale, the playlist's paused flag and
// the elapsed time of one looping sound from OnPaused to OnContinue. The game-over test reads the
// traced fade and then checks the window just before and just after the two-second mark.
TEST(Pause, ShowsTheLivesAndHoldsSoundsAndMusicWhereTheyAre) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    game::TransitionManager::instance->FadeOut(5, 0.1f);
    ASSERT_TRUE(run.UntilScene(5, 20));
    auto& audio = run.world().Service<engine::AudioService>();
    audio.StartPlaylist("Game");
    // The loop is 30 seconds long and the test runs for about four, so elapsed never wraps and can
    // be compared directly.
    ASSERT_TRUE(audio.LoadGroupsJson(R"({"groups": {"test_loop": {"length": 30, "loop": true}}})", "test"));
    const auto loop = audio.PlaySound("test_loop", {});
    run.Seconds(1);
    game::GameManager::instance->usedLifesAmount = 1;
    auto& pause = *game::GameplayPauseController::instance;
    pause.OnPaused(true);
    EXPECT_EQ(pause.lifeAmountText->text, "2");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(audio.playlist().paused);
    // The paused sound must still be findable, since its elapsed time is read through Find.
    ASSERT_NE(audio.Find(loop), nullptr);
    const double played = audio.Find(loop)->elapsed;
    run.Seconds(2);
    // Exact equality is intended: two seconds of running frames must add nothing at all.
    EXPECT_DOUBLE_EQ(audio.Find(loop)->elapsed, played);
    EXPECT_EQ(run.Lines("window").back()["name"], "PauseWindow");
    pause.OnContinue();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(audio.playlist().paused);
    EXPECT_FALSE(pause.window->activeSelf());
    run.Seconds(1);
    // One second has passed since continuing, and 0.9 leaves room for frame steps. The sound goes
    // on from where it was held.
    EXPECT_GT(audio.Find(loop)->elapsed, played + 0.9);
}

TEST(GameOverWindow, BackToMenuFadesForTwoSecondsAndHidesTheWindowTwoSecondsLater) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    game::TransitionManager::instance->FadeOut(9, 0.1f);
    ASSERT_TRUE(run.UntilScene(9, 20));
    auto& window = *game::GameOverWindowController::instance;
    window.ShowWindow();
    EXPECT_TRUE(window.window->activeSelf());
    window.OnBackToMenu();
    // Read before any frame is run, so the fade must be traced by the button call itself.
    auto fades = run.Lines("fade");
    EXPECT_EQ(fades.back()["dir"], "out");
    EXPECT_EQ(fades.back()["scene"], 2);
    EXPECT_EQ(fades.back()["duration"], 2);
    run.Seconds(1.9);
    EXPECT_TRUE(window.window->activeSelf());
    // This reaches 2.1 seconds, after the check at 1.9 found the window still open.
    run.Seconds(0.2);
    EXPECT_FALSE(window.window->activeSelf());
    ASSERT_TRUE(run.UntilScene(2, 10));
}

}  // namespace
