// Whole runs through the travel, windows and presentation: the settings window (binary
// and script), a trip through the map with a due cut-scene, pause in the arrival level,
// the game-over window, and a new run's first tutorial instruction. Where a level's own
// script would act (reading the map in the van, the opening cut-scene, the game-over
// scene's film), the test makes that one call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Flow/GameManager.h"
#include "Flow/GameOverWindowController.h"
#include "Flow/GamePlayController.h"
#include "Flow/TransitionManager.h"
#include "Flow/TutorialController.h"
#include "World/PuzlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testsupport::GameRun;

namespace {

// Runs the built program through the shell in a fresh folder and returns its trace, one JSON
// object for each line. The trace and stderr files sit beside the data folder, so a single
// remove_all clears the whole run.
std::vector<nlohmann::json> RunBinary(const std::string& scriptName, int* exitCode) {
    const fs::path dir = testsupport::FreshDataDir();
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(NIVALOR_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + trace.string() + " --script " + NIVALOR_TEST_SCRIPTS + "/" + scriptName +
                            " 2>" + (dir / "stderr.txt").string();
    // std::system returns a wait status and not the exit code: on Linux, exit 1 arrives as 256. A
    // run that did not exit normally is reported as -1, which no caller can mistake for success.
    const int status = std::system(cmd.c_str());
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    // The trace has to be read before the folder is removed. If the program wrote no trace, the
    // stream fails to open and the result is empty.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return lines;
}

// Keeps the lines in trace order, which lets a caller take back() as the latest event of that
// kind. Each line must have an "ev" key, because operator[] on a const json cannot add a missing
// one.
std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& lines, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (l["ev"] == ev) out.push_back(l);
    return out;
}

// Runs `text` as a driver script in the session; fails the test with the driver's error.
void Drive(GameRun& run, const std::string& text) {
    app::Script script = app::ParseScript(text);
    ASSERT_TRUE(script.ok());
    std::string error;
    ASSERT_EQ(run.session().Run(script, &error), 0) << error;
}

// Sets the Age pref to 18 and nothing else. The tests pass it to GameRun's constructor and steer
// the session with Drive afterwards.
app::Script AgeGiven() { return app::ParseScript("pref int Age 18\n"); }

TEST(FlowAcceptance, TheSliderStoresOnReleaseAndALanguageReloadsTheMenuEightSecondsAfterItsFade) {
    int code = -1;
    auto lines = RunBinary("settings_language_and_slider.txt", &code);
    ASSERT_EQ(code, 0);
    int musicWrites = 0;
    for (const auto& p : Of(lines, "pref"))
        if (p["key"] == "music_volume") {
            // Counting the writes is what proves the store on release: a slider that stored while
            // being dragged would trace several music_volume lines.
            ++musicWrites;
            EXPECT_EQ(p["value"], "0.3");
        }
    EXPECT_EQ(musicWrites, 1);
    // A fade line carries its start time and its duration, so a fade traced at 4.0 with duration
    // 0.5 ends at 4.5 and the reload must fall between 12.4 and 12.6. The loop keeps the last
    // fade-out to scene 2, to pair with the last scene_loaded.
    double fadeEnd = -1, reload = -1;
    for (const auto& f : Of(lines, "fade"))
        if (f["dir"] == "out" && f["scene"] == 2) fadeEnd = f["t"].get<double>() + f["duration"].get<double>();
    reload = Of(lines, "scene_loaded").back()["t"].get<double>();
    EXPECT_NEAR(reload - fadeEnd, 8.0, 0.1);
}

TEST(FlowAcceptance, TheReloadedMenuSpeaksTheChosenLanguage) {
    GameRun run(AgeGiven());
    // The second wait for scene 2 allows 15 s because the reload comes about 8 s after the fade
    // has ended.
    Drive(run,
          "wait-until scene_loaded index=2 timeout 10\nwait 3.5\nclick languagesettings_clickopen\n"
          "press GermanBox\nwait-until scene_loaded index=2 timeout 15\nwait 0.2\n");
    EXPECT_EQ(game::GameManager::instance->selectedLanguage, 5);
    std::string play, settings;
    for (auto* label : run.world().FindAll<engine::ui::Label>(true)) {
        if (label->gameObject().name() == "PlayButtonText") play = label->text;
        // "Text" is too general a name to pick out one label, so the parent's name decides. The
        // parent is tested for null first, since a root object has none.
        if (label->gameObject().name() == "Text" && label->gameObject().transform().parent() &&
            label->gameObject().transform().parent()->gameObject().name() == "SettingsButton")
            settings = label->text;
    }
    EXPECT_EQ(play, "Spielen");
    EXPECT_EQ(settings, "Einstellungen");
}

TEST(FlowAcceptance, ATripWithADueCutSceneThenPauseInTheArrivalLevel) {
    GameRun run(AgeGiven());
    Drive(run,
          "wait-until scene_loaded index=2 timeout 10\nwait 3.5\nclick playsettings_clickopen\n"
          "click playsettings_select_normalmode\nclick playsettings_clickplay\n"
          "wait-until scene_loaded index=3 timeout 10\nwait 3.5\n");
    // One solved puzzle makes the first cut-scene due; the van's map opens the window.
    game::PuzlesManager::instance->MarkCompleted(game::PuzleName::CONVENCER_LISS);
    game::GamePlayController::instance->OnShowMapSelection();
    // Scene 10 comes between the map press and the arrival in scene 4. The script waits for its
    // primary subtitle before it clicks skip, and for the pause button to be shown before it
    // clicks pause.
    Drive(run,
          "wait 0.1\npress MapItem_CASETA\n"
          "wait-until scene_loaded index=10 timeout 15\nwait-until subtitle line=primary timeout 3\n"
          "click skipcutscene_clickbutton\nwait-until scene_loaded index=4 timeout 5\n"
          "wait-until ui key=pause_clickbutton shown=true timeout 10\nclick pause_clickbutton\nwait 1\nclick pause_continue\nwait 0.1\n");
    // The arrival started the level music; pause held it and continue resumed it.
    std::vector<std::string> actions;
    // Fade lines are left out so that the exact comparison covers just start, pause and resume. A
    // second start, or a resume without its pause, would make the lists differ.
    for (auto& m : run.Lines("music"))
        if (m["playlist"] == "Game" && m["action"] != "fade") actions.push_back(m["action"]);
    EXPECT_EQ(actions, (std::vector<std::string>{"start", "pause", "resume"}));
    auto windows = run.Lines("window");
    bool pauseShown = false;
    for (auto& w : windows) pauseShown = pauseShown || (w["name"] == "PauseWindow" && w["shown"] == true);
    EXPECT_TRUE(pauseShown);
    // Neither the trip nor the pause may cost a life, and a cut-scene that was skipped still
    // counts as completed.
    EXPECT_EQ(game::GameManager::instance->currentLifes(), 3);
    EXPECT_TRUE(game::GameManager::instance->cutScenes[0].completed);
}

TEST(FlowAcceptance, TheGameOverWindowReturnsToTheMenu) {
    GameRun run(AgeGiven());
    Drive(run, "wait-until scene_loaded index=2 timeout 10\nwait 3.5\n");
    game::TransitionManager::instance->FadeOut(9, 0.5f);
    Drive(run, "wait-until scene_loaded index=9 timeout 10\nwait 3.5\n");
    game::GameOverWindowController::instance->ShowWindow();  // at the end of the scene's film
    // The window must be traced as hidden before the menu's load is awaited, so the test checks
    // both the closing and the return to scene 2.
    Drive(run, "wait 0.1\nclick gameover_backtomenu\n"
               "wait-until window name=GameOverWindow shown=false timeout 3\n"
               "wait-until scene_loaded index=2 timeout 10\n");
}

TEST(FlowAcceptance, ANewRunsTutorialShowsItsFirstInstruction) {
    GameRun run(AgeGiven());
    Drive(run,
          "wait-until scene_loaded index=2 timeout 10\nwait 3.5\nclick playsettings_clickopen\n"
          "click playsettings_clickplay\nwait-until scene_loaded index=3 timeout 10\nwait 3.5\n");
    game::TutorialController::instance->OnStartTutorial();  // after the opening cut-scene
    Drive(run, "wait 0.1\n");
    // back() on an empty vector is undefined, so a run without messages has to stop here.
    ASSERT_FALSE(run.Lines("message").empty());
    EXPECT_EQ(run.Lines("message").back()["term"], "tutorial_message_1");
    EXPECT_FALSE(game::GameManager::instance->gameCompleted);
}

TEST(FlowAcceptance, TheHintsButtonOpensTheHintsWindowWhoseTabsAreStoredAndItsCloseButtonClosesIt) {
    int exitCode = -1;
    const auto lines = RunBinary("hints_window.txt", &exitCode);
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> seen;  // the window's opens and closes and the stored tab, in order
    for (const auto& l : lines) {
        if (l["ev"] == "window" && l["name"] == "HintsWindow") seen.push_back(l["shown"] ? "open" : "closed");
        if (l["ev"] == "pref" && l["key"] == "selected_hinttype") seen.push_back("tab " + l["value"].get<std::string>());
    }
    // The whole sequence is compared, so a tab stored twice, or a window event out of place, fails
    // as surely as a missing one.
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "tab 1", "tab 0", "closed"}));
}

}  // namespace
