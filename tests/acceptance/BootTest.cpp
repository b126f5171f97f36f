// Whole runs of the `nivalor` executable through the headless driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Flow/FirstMenuController.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"
#include "support/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ProcessRun;
using testsupport::RunNivalor;

std::string Script(const std::string& name) { return std::string(NIVALOR_TEST_SCRIPTS) + "/" + name; }

TEST(Acceptance, LaunchReachesTheMenuThroughTheBootScenes) {
    ProcessRun run = RunNivalor("--script " + Script("boot_to_menu.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "trace_start");
    std::vector<int> scenes;
    bool splashEvent = false;
    for (const auto& l : run.trace) {
        if (l["ev"] == "scene_loaded") scenes.push_back(l["index"]);
        if (l["ev"] == "analytics" && l["name"] == "Screen_Splash") splashEvent = true;
        EXPECT_NEAR(l["t"].get<double>(), l["frame"].get<double>() / 60.0, 0.5e-6);  // to the microsecond
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(splashEvent);
}

TEST(Acceptance, TheMenuShowsTheVersionLabel) {
    testsupport::GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    EXPECT_EQ(game::FirstMenuController::instance->versionText->text, "V " NIVALOR_VERSION);
}

TEST(Acceptance, ForStopsAfterUnscaledSecondsWithoutAScript) {
    ProcessRun run = RunNivalor("--for 5");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_LE(run.trace.back()["t"].get<double>(), 5.0);
    EXPECT_EQ(run.trace.back()["ev"], "run_end");
    EXPECT_EQ(run.trace.back()["reason"], "for");
    // The menu's fade-in and its music have started; the run then waits in the menu.
    bool fade = false, menuMusic = false;
    for (const auto& l : run.trace) {
        fade = fade || l["ev"] == "fade";
        menuMusic = menuMusic || (l["ev"] == "music" && l["playlist"] == "Menu");
    }
    EXPECT_TRUE(fade);
    EXPECT_TRUE(menuMusic);
    run = RunNivalor("--for 1");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const auto& l : run.trace) EXPECT_NE(l["ev"], "fade");  // still in the splash film
}

TEST(Acceptance, ACommandThatCannotBeCarriedOutEndsTheRunWithItsLine) {
    const fs::path dir = testsupport::FreshDataDir();
    std::ofstream(dir / "bad.txt") << "wait-until scene_loaded index=2\nclick no_such_button\n";
    ProcessRun run = RunNivalor("--script " + (dir / "bad.txt").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("line 2"), std::string::npos) << run.stderrText;
    std::ofstream(dir / "malformed.txt") << "wait soon\n";
    run = RunNivalor("--script " + (dir / "malformed.txt").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("line 1"), std::string::npos) << run.stderrText;
    fs::remove_all(dir);
}

TEST(Acceptance, MenuToALevelAndBackThroughThePlayWindowAgeGateAndPause) {
    ProcessRun run = RunNivalor("--script " + Script("menu_to_level_and_back.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<int> scenes;
    std::vector<std::string> story;  // the moments a player notices, in order
    for (const auto& l : run.trace) {
        const std::string ev = l["ev"];
        if (ev == "scene_loaded") {
            scenes.push_back(l["index"]);
            story.push_back("scene " + std::to_string(l["index"].get<int>()));
        } else if (ev == "pref" && l["key"] == "Age") {
            story.push_back("age " + l["value"].get<std::string>());
        } else if (ev == "analytics" && (l["name"] == "Screen_Gameplay" || l["name"] == "StartGame" || l["name"] == "LeaveGame")) {
            std::string name = l["name"];
            if (l["params"].contains("GameMode")) name += " " + l["params"]["GameMode"].get<std::string>();
            story.push_back(name);
        } else if (ev == "state" && l["field"] == "paused") {
            story.push_back(l["value"].get<bool>() ? "paused" : "resumed");
        } else if (ev == "window") {
            story.push_back(l["name"].get<std::string>() + (l["shown"].get<bool>() ? " opens" : " closes"));
        } else if (ev == "fade" && l["dir"] == "out") {
            story.push_back("fade out " + std::to_string(l["scene"].get<int>()));
        }
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3, 2}));
    // The age gate opens while the menu scene is built, before its scene_loaded line.
    const std::vector<std::string> expected = {
        "scene 0",     "fade out 1",  "scene 1",  "AgePopup opens",   "scene 2",     "age 18",
        "AgePopup closes", "PlayWindow opens", "Screen_Gameplay", "fade out 3", "PlayWindow closes", "scene 3",
        "StartGame NORMAL", "PauseWindow opens", "paused", "PauseWindow closes", "resumed", "LeaveGame NORMAL",
        "fade out 2",  "scene 2"};
    EXPECT_EQ(story, expected);
}

TEST(Acceptance, CheckScenesPassesOnTheShippedScenes) {
    std::string cmd = std::string(NIVALOR_BINARY) + " --check-scenes >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
