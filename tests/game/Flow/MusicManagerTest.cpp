// The music: the cycle's draws, the menu music, the level cycle of bursts and silences,
// a chase taking over and handing back, and the stop when the level closes.
#include <gtest/gtest.h>

#include <set>

#include "Flow/GameManager.h"
#include "Flow/MusicManager.h"
#include "Flow/TransitionManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/GameRun.h"

using game::MusicManager;
using testsupport::GameRun;

namespace {

// Checks the random lengths of the music cycle on their own, then plays the real game and follows
// its music. The game tests combine the manager's fields, the audio service's current playlist and
// the "music" trace lines, which record starts, fades and stops. Their fixture waits in scene 2,
// and ArriveInLevel travels on from there for the tests that need the level cycle.
TEST(MusicCycle, DrawsWholeSecondsInTheirRangesAndRepeatUnderASeed) {
    engine::Random a(42), b(42);
    std::set<int> silences, bursts;
    // Both generators are drawn in step, so equal seeds must give equal pairs. With 500 draws over
    // 20 possible silences, missing any one value is extremely unlikely, and the fixed seed makes
    // the outcome the same on each run.
    for (int i = 0; i < 500; ++i) {
        const auto d = MusicManager::DrawCycle(a);
        const auto e = MusicManager::DrawCycle(b);
        EXPECT_EQ(d.silence, e.silence);
        EXPECT_EQ(d.burst, e.burst);
        silences.insert(d.silence);
        bursts.insert(d.burst);
    }
    // Upper bounds excluded, both lower bounds reached.
    EXPECT_EQ(*silences.begin(), 10);
    EXPECT_EQ(*silences.rbegin(), 29);
    // The whole numbers from 10 to 29 are 20 values, so this size shows that there is no gap
    // between the two ends. The bursts, 20 to 29, likewise make 10.
    EXPECT_EQ(silences.size(), 20u);
    EXPECT_EQ(*bursts.begin(), 20);
    EXPECT_EQ(*bursts.rbegin(), 29);
    EXPECT_EQ(bursts.size(), 10u);
}

class Music : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override { ASSERT_TRUE(run.UntilScene(2)); }
    MusicManager& music() { return *MusicManager::instance; }
    engine::AudioService& audio() { return run.world().Service<engine::AudioService>(); }
    // Copies the lines of one action in trace order. Callers that take back() need at least one
    // such line to exist already.
    std::vector<nlohmann::ordered_json> Music_(const std::string& action) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : run.Lines("music"))
            if (l["action"] == action) out.push_back(l);
        return out;
    }
    // Passes through scene 3 before the wanted level, waiting for each arrival before the next
    // fade is started.
    void ArriveInLevel(int scene) {
        game::TransitionManager::instance->FadeOut(3, 0.1f);
        ASSERT_TRUE(run.UntilScene(3, 20));
        game::TransitionManager::instance->FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene, 20));
    }
};

TEST_F(Music, MenuMusicStartsAQuarterSecondAfterTheMenuAndFadesInOverASecond) {
    const double loaded = run.Lines("scene_loaded").back()["t"].get<double>();
    ASSERT_TRUE(run.StepUntil([&] { return !Music_("start").empty(); }, 2));
    const auto start = Music_("start").back();
    EXPECT_EQ(start["playlist"], "Menu");
    // The start is measured from the traced load time, with 0.02 seconds of slack for the frame
    // steps.
    EXPECT_NEAR(start["t"].get<double>() - loaded, 0.25, 0.02);
    const auto fade = Music_("fade").back();
    EXPECT_DOUBLE_EQ(fade["target"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(fade["seconds"].get<double>(), 1.0);
}

TEST_F(Music, TheLevelCyclePlaysABurstFallsSilentAndComesBack) {
    ArriveInLevel(4);
    ASSERT_TRUE(run.StepUntil([&] { return music().musicIsPlaying; }, 10));
    EXPECT_EQ(audio().currentPlaylist(), "Game");
    // Both lengths are read while the burst plays, because the silence that follows must use the
    // value held now.
    const double burst = music().musicDuration, silence = music().waitTimeForPlayMusic;
    EXPECT_GE(burst, 20);
    EXPECT_LT(burst, 30);
    const double began = run.Now();
    // A burst lasts at most 29 seconds, so a limit of 31 is reached only if the cycle is stuck.
    ASSERT_TRUE(run.StepUntil([&] { return !music().musicIsPlaying; }, 31));
    EXPECT_NEAR(run.Now() - began, burst, 0.05);
    // The burst ends by fading to zero. The return after the silence is a fade back to 0.5.
    EXPECT_DOUBLE_EQ(Music_("fade").back()["target"].get<double>(), 0.0);
    const double silent = run.Now();
    ASSERT_TRUE(run.StepUntil([&] { return music().musicIsPlaying; }, 31));
    EXPECT_NEAR(run.Now() - silent, silence, 0.05);
    EXPECT_DOUBLE_EQ(Music_("fade").back()["target"].get<double>(), 0.5);
}

TEST_F(Music, AChaseTakesOverAndItsEndRestartsTheBurstTiming) {
    ArriveInLevel(5);
    ASSERT_TRUE(run.StepUntil([&] { return music().musicIsPlaying; }, 10));
    run.Seconds(3);
    music().OnStartChaseMusic();
    EXPECT_EQ(audio().currentPlaylist(), "Chase");
    EXPECT_DOUBLE_EQ(Music_("fade").back()["seconds"].get<double>(), 0.25);
    run.Seconds(40);  // longer than any burst: the chase playlist is not faded out
    EXPECT_EQ(audio().currentPlaylist(), "Chase");
    // The flag follows the level cycle's bursts and not whether anything is heard: it is false
    // although the chase playlist is current.
    EXPECT_FALSE(music().musicIsPlaying);
    music().OnFinishChaseMusic();
    EXPECT_EQ(audio().currentPlaylist(), "Game");
    // A few frames let the restarted cycle note its starting time.
    run.Frames(3);
    // The start must be close to now. The old burst began more than 40 seconds ago, so a stale
    // time would fail by far.
    EXPECT_NEAR(music().startedPlayingTime, engine::Time::time(), 0.1);
    // Closing the level stops the playlist and every cycle.
    game::TransitionManager::instance->FadeOut(2, 0.1f);
    ASSERT_TRUE(run.UntilScene(2, 20));
    EXPECT_FALSE(music().musicIsPlaying);
    EXPECT_FALSE(Music_("stop").empty());
}

}  // namespace
