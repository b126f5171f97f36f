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

namespace {

namespace fs = std::filesystem;

// Runs the built executable as a child process and judges it by its exit code, its error text and
// its JSON trace; one test steps the game inside the test process instead. RunNivalor puts a run's
// files in a folder of its own, reads trace and error text into a ProcessRun, then deletes the
// folder, so tests work on memory alone. They walk the trace in file order, where "ev" names the
// kind of event, and compare what they gather with expected lists.
struct ProcessRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string stderrText;
};

ProcessRun RunNivalor(const std::string& args) {
    const fs::path dir = testsupport::FreshDataDir();
    const fs::path trace = dir / "trace.jsonl", err = dir / "stderr.txt";
    // The shell splits args at spaces, so one string can carry several options. Only standard
    // error is redirected, because the trace has its own file.
    std::string cmd = std::string(NIVALOR_BINARY) + " --headless --data-dir " + (dir / "data").string() + " --trace " +
                      trace.string() + " " + args + " 2>" + err.string();
    ProcessRun run;
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; a shell
    // ended by a signal gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    // parse throws on a line that is not whole JSON, so a damaged trace fails the test. A trace
    // that was never written leaves the vector empty.
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    std::ifstream e(err);
    run.stderrText.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove_all(dir);
    return run;
}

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
        // Trace time must follow the frame number at 60 frames a second: frame 90 has to carry t =
        // 1.5.
        EXPECT_NEAR(l["t"].get<double>(), l["frame"].get<double>() / 60.0, 1e-9);
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(splashEvent);
}

TEST(Acceptance, TheMenuShowsTheVersionLabel) {
    testsupport::GameRun run;
    // Must succeed before the next line, which dereferences the menu controller's instance without
    // a check.
    ASSERT_TRUE(run.UntilScene(2));
    EXPECT_EQ(game::FirstMenuController::instance->versionText->text, "V " NIVALOR_VERSION);
}

TEST(Acceptance, ForStopsAfterUnscaledSecondsWithoutAScript) {
    ProcessRun run = RunNivalor("--for 5");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_LE(run.trace.back()["t"].get<double>(), 5.0);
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
    // Together with the five-second run, this places the first fade after the first second.
    for (const auto& l : run.trace) EXPECT_NE(l["ev"], "fade");  // still in the splash film
}

TEST(Acceptance, ACommandThatCannotBeCarriedOutEndsTheRunWithItsLine) {
    const fs::path dir = testsupport::FreshDataDir();
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before the child starts.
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
            // Only some of these events carry a mode: StartGame becomes "StartGame NORMAL", while
            // Screen_Gameplay stays bare.
            if (l["params"].contains("GameMode")) name += " " + l["params"]["GameMode"].get<std::string>();
            story.push_back(name);
        } else if (ev == "state" && l["field"] == "paused") {
            story.push_back(l["value"].get<bool>() ? "paused" : "resumed");
        } else if (ev == "fade" && l["dir"] == "out") {
            // The scene here is the fade's destination, which is why "fade out 3" comes before
            // "scene 3".
            story.push_back("fade out " + std::to_string(l["scene"].get<int>()));
        }
    }
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3, 2}));
    const std::vector<std::string> expected = {
        "scene 0",  "fade out 1",     "scene 1",  "scene 2", "age 18", "Screen_Gameplay", "fade out 3", "scene 3",
        "StartGame NORMAL", "paused", "resumed", "LeaveGame NORMAL", "fade out 2", "scene 2"};
    // The whole list is compared, so an extra or repeated moment fails as surely as a missing one.
    EXPECT_EQ(story, expected);
}

TEST(Acceptance, CheckScenesPassesOnTheShippedScenes) {
    std::string cmd = std::string(NIVALOR_BINARY) + " --check-scenes >/dev/null 2>&1";
    // A raw status of 0 already means a normal exit with code 0, so nothing needs unpacking.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
