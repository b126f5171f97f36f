// Settings in the preferences store, language codes, lives and cut-scene choice.
#include <gtest/gtest.h>

#include "Flow/GameManager.h"
#include "Flow/TransitionManager.h"
#include "World/PuzlesManager.h"
#include "engine/audio/AudioService.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/i18n/Localization.h"
#include "support/GameRun.h"

using game::CheckBoxType;
using game::GameManager;
using game::GameScene;
using game::SliderType;
using testsupport::GameRun;

namespace {

// Checks the game manager in a run that has reached the menu: how settings are read, stored and
// applied, how language and scene numbers convert, what a catch costs and which cut-scene comes
// next. The tests call the manager's singleton and then compare its fields with the preference
// store, the audio service or the trace. GoToLevel serves the cases whose result depends on the
// level. One test stands outside this fixture because its script must be given before the run
// starts.
class GameManagerTest : public ::testing::Test {
protected:
    GameRun run;
    void SetUp() override { ASSERT_TRUE(run.UntilScene(2)); }
    GameManager& gm() { return *GameManager::instance; }
    void GoToLevel(int scene) {
        game::TransitionManager::instance->FadeOut(scene, 0.1f);
        ASSERT_TRUE(run.UntilScene(scene, 20));
    }
};

TEST_F(GameManagerTest, FirstLaunchReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(gm().selectedGameMode, game::GameMode::GHOST);
    EXPECT_EQ(gm().selectedHintType, game::HintType::PUZLE);
    EXPECT_TRUE(gm().tutorialEnabled);
    EXPECT_TRUE(gm().bloodEnabled);
    EXPECT_FALSE(gm().lightEffectsEnabled);
    EXPECT_TRUE(gm().subtitlesEnabled);
    EXPECT_EQ(gm().selectedGraphics, 2);
    EXPECT_FLOAT_EQ(gm().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(gm().soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(gm().sensibility, 15.f);
    EXPECT_FLOAT_EQ(gm().interfaceTransparency, 0.f);
    auto& audio = run.world().Service<engine::AudioService>();
    // Both volumes start at 0.5, so these two checks cannot tell them apart; the next test shows
    // that the sound volume drives masterVolume.
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.playlistMasterVolume(), 0.5f);
    // Reading a default must not store it, so the keys stay absent until a setter writes them.
    for (auto key : {"language", "tutorial_enabled", "music_volume", "selected_gamemode"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
}

TEST_F(GameManagerTest, SettersWriteAtOnceAndApply) {
    gm().SetSettingsValue(SliderType::SOUND, 0.25f);
    gm().SetSettingsValue(CheckBoxType::BLOOD, 0);
    gm().SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 1);
    gm().OnChangeSelectedGameMode(static_cast<int>(game::GameMode::HARD));
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("sound_volume"), 0.25f);
    EXPECT_FLOAT_EQ(run.world().Service<engine::AudioService>().masterVolume(), 0.25f);
    // The fallback of 1 matters: a key that was never written would read as 1 and fail, so only a
    // stored 0 passes.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("blood_enabled", 1), 0);
    EXPECT_FALSE(gm().bloodEnabled);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("graphics_quality"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("selected_gamemode"), 2);
}

TEST(GameManagerStart, ScriptPreferencesAreInPlaceBeforeTheFirstScene) {
    // A fresh directory keeps settings stored by other runs out of this one.
    auto dir = testsupport::FreshDataDir();
    {
        app::Script script = app::ParseScript("pref float sound_volume 0.2\npref int selected_gamemode 3\n");
        GameRun run(script, dir);
        ASSERT_TRUE(run.UntilScene(2));
        EXPECT_FLOAT_EQ(GameManager::instance->soundVolume, 0.2f);
        EXPECT_EQ(GameManager::instance->selectedGameMode, game::GameMode::EXTREME);
    }
}

TEST_F(GameManagerTest, LanguageCodesMapToTheSevenNames) {
    const char* names[] = {"English", "Spanish", "Russian", "Portuguese", "German", "Chinese", "French"};
    // Codes start at 1 and the array at 0, hence names[code - 1].
    for (int code = 1; code <= 7; ++code) {
        gm().SelectCurrentLanguageByName(names[code - 1]);
        EXPECT_EQ(gm().selectedLanguage, code);
        EXPECT_EQ(GameManager::LanguageName(code), names[code - 1]);
    }
    // An unlisted name falls back to code 1, English, whereas LanguageName returns an empty string
    // for a code outside 1 to 7.
    gm().SelectCurrentLanguageByName("Japanese");
    EXPECT_EQ(gm().selectedLanguage, 1);
    EXPECT_TRUE(GameManager::LanguageName(0).empty());
    EXPECT_TRUE(GameManager::LanguageName(8).empty());
}

TEST_F(GameManagerTest, ChoosingALanguageStoresItAndReloadsTheMenu) {
    gm().SetSettingsValue(CheckBoxType::LANGUAGE, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("language"), 2);
    EXPECT_EQ(engine::Localization::Current().CurrentLanguage(), "Spanish");
    auto fade = run.Lines("fade").back();
    EXPECT_EQ(fade["scene"], 2);
    EXPECT_EQ(fade["duration"], 0.5);
    const size_t loads = run.Lines("scene_loaded").size();
    // The load is due after the 0.5 s fade and the 8 s wait, at 8.5 s. At 8.4 s nothing has loaded
    // yet, and 0.2 s later, at 8.6 s, it has.
    run.Seconds(0.5 + 7.9);
    EXPECT_EQ(run.Lines("scene_loaded").size(), loads);  // the 8-s wait of a menu load from the menu
    run.Seconds(0.2);
    EXPECT_EQ(run.Lines("scene_loaded").size(), loads + 1);
}

TEST_F(GameManagerTest, SceneNumberConversions) {
    EXPECT_EQ(gm().GetSceneID(GameScene::MENU), 2);
    EXPECT_EQ(gm().GetSceneID(GameScene::CUTSCENES), 10);
    // Unknown input is treated differently in the two directions: an unknown scene gives -1 here,
    // while GetScene turns the unknown number 0 into BARRIO.
    EXPECT_EQ(gm().GetSceneID(static_cast<GameScene>(9)), -1);
    EXPECT_EQ(gm().GetScene(4), GameScene::CASETA);
    EXPECT_EQ(gm().GetScene(10), GameScene::CUTSCENES);
    EXPECT_EQ(gm().GetScene(3), GameScene::BARRIO);
    EXPECT_EQ(gm().GetScene(0), GameScene::BARRIO);
    EXPECT_EQ(gm().CurrentScene(), GameScene::MENU);
}

// One row of the catch test: the lives it starts with, the level it plays in and the value of
// currentLifes after each catch.
struct LivesCase {
    game::GameMode mode;
    int lives;
    int level;
    std::vector<int> livesAfterEachCatch;
};

TEST_F(GameManagerTest, CatchesUseLivesOutsideTheNeighbourhoodOnly) {
    const LivesCase cases[] = {
        {game::GameMode::NORMAL, 3, 4, {2, 1, 0, -1}},
        {game::GameMode::EXTREME, 1, 4, {0, -1}},
        {game::GameMode::NORMAL, 3, 3, {3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GoToLevel(c.level);
        // currentLifes is the total less the used ones, so both are set to start each row with
        // full lives.
        gm().usedLifesAmount = 0;
        gm().totalLifeAmount = c.lives;
        for (int expected : c.livesAfterEachCatch) {
            gm().playerCatched = false;  // each catch happens in a new arrival
            gm().OnPlayerCatched();
            gm().OnPlayerCatched();  // a second report in the same scene costs nothing
            EXPECT_EQ(gm().currentLifes(), expected);
        }
    }
    int dayOvers = 0;
    for (const auto& l : run.Lines("analytics")) dayOvers += l["name"] == "DayOver";
    // The rows give 4 + 2 + 0 events: catches in level 3 send none, and neither does the second
    // report of a catch.
    EXPECT_EQ(dayOvers, 6);
}

TEST_F(GameManagerTest, CutScenesAreChosenInOrderOncePerRunByPoints) {
    auto& puzles = *game::PuzlesManager::instance;
    // Without points no cut-scene is due, which the call reports as -1.
    EXPECT_EQ(gm().GetCutSceneBySomeCriteria(4, 5), -1);
    for (auto p : {game::PuzleName::CONVENCER_LISS, game::PuzleName::CONVENCER_CHARLIE, game::PuzleName::CAMBIAR_VIAS,
                   game::PuzleName::COMPLETAR_CARRERA, game::PuzleName::ACCEDER_CASA_ARBOL})
        puzles.MarkCompleted(p);
    // Each of the five puzzles completed above is worth one point here.
    EXPECT_EQ(gm().GetCurrentGamePoints(), 5);
    for (int expected : {0, 1, 2}) {
        // The same trip is asked for again and again; what moves the choice from 0 to 1 to 2 is
        // the completed mark set at the end of each pass. The call also stores the destination, so
        // 6 comes back as CENTRO_COMERCIAL.
        EXPECT_EQ(gm().GetCutSceneBySomeCriteria(4, 6), expected);
        EXPECT_EQ(gm().cutScenes[static_cast<size_t>(expected)].loadSceneAfterCutscene, GameScene::CENTRO_COMERCIAL);
        gm().cutScenes[static_cast<size_t>(expected)].completed = true;
    }
    EXPECT_EQ(gm().GetCutSceneBySomeCriteria(4, 6), -1);
    // Play clears the seen marks.
    gm().LoadGameScene();
    EXPECT_FALSE(gm().cutScenes[0].completed);
    EXPECT_TRUE(gm().gameStarted);
}

TEST_F(GameManagerTest, FinishingTheTutorialTurnsItOffForLaterRuns) {
    gm().OnFinishTutorial();
    // The fallback of 1 makes a key that was never written fail the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_enabled", 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_completed"), 1);
    EXPECT_FALSE(gm().tutorialEnabled);
}

TEST_F(GameManagerTest, CompletingTheGameIsStoredAndSent) {
    gm().OnCompleteGame();
    EXPECT_TRUE(gm().gameCompleted);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("game_completed"), 1);
    auto events = run.Lines("analytics");
    ASSERT_FALSE(events.empty());
    // The event is expected to be the newest analytics line, with the mode sent by name and not by
    // number.
    EXPECT_EQ(events.back()["name"], "CompleteGame");
    EXPECT_EQ(events.back()["params"]["GameMode"], "GHOST");
}

}  // namespace
