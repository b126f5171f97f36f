// The executable's command line and run behaviour as a person at a terminal meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessRun;
using testsupport::RunCommand;
using testsupport::RunNivalor;

// Drives the executable through its options and checks what a caller sees: exit code, standard
// output, standard error and the trace's closing event. Code 2 stands for a command line that
// cannot be accepted, 1 for a failure while starting, running or checking, and 130 for an
// interrupt. Tests that need input files write them to a folder of their own, run the program, and
// delete the folder last. The later tests use --check-scenes to see which assets folder is picked
// and how faults are counted.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Moving on by one character also finds overlapping matches: "aa" occurs twice in "aaa".
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

TEST(CommandLine, UsageErrorsExitTwoWithOneLineInWords) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The second seed is 2 to the power 64, one more than a 64-bit unsigned integer can hold. The
    // last two rows ask only that the message names the offending option or path.
    const Case cases[] = {
        {"--seed -1", "--seed: must not be negative"},
        {"--seed 18446744073709551616", "--seed: must be at most 18446744073709551615"},
        {"--seed 1.5", "--seed: must be a whole number"},
        {"--for -1", "--for: must not be negative"},
        {"--for soon", "--for: must be a number of seconds"},
        {"--no-such-option", "--no-such-option"},
        {"--script /no/such/script.txt", "/no/such/script.txt"},
    };
    for (const Case& c : cases) {
        ProcessRun run = RunCommand(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        const auto lines = run.StderrLines();
        // Fatal, because the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u) << c.args << ": " << run.stderrText;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 120u) << lines[0];  // no 309-digit bound
    }
}

TEST(CommandLine, VersionAndHelpNameTheVersionFolderVariablesAndExitCodes) {
    ProcessRun version = RunCommand("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.stdoutText, "nivalor " NIVALOR_VERSION "\n");
    ProcessRun help = RunCommand("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"NIVALOR_DATA_DIR", "XDG_DATA_HOME", "NIVALOR_ASSETS_DIR", "Exit codes", "130", "--verbose",
                             "--version", "standard output"})
        EXPECT_NE(help.stdoutText.find(part), std::string::npos) << part;
}

TEST(CommandLine, AnEmptyOrCommentOnlyScriptEndsAtOnce) {
    const fs::path dir = testsupport::FreshDataDir();
    // Opening the stream creates the file even though nothing is written. That matters, since a
    // script that does not exist is a usage error with exit code 2.
    std::ofstream(dir / "empty.txt") << "";
    std::ofstream(dir / "comments.txt") << "# nothing to do\n\n   # still nothing\n";
    for (const char* name : {"empty.txt", "comments.txt"}) {
        ProcessRun run = RunNivalor("--script " + (dir / name).string());
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        ASSERT_FALSE(run.trace.empty());
        EXPECT_EQ(run.trace.back()["ev"], "run_end");
        EXPECT_EQ(run.trace.back()["reason"], "script_end");
        // The run ends before a single frame is counted.
        EXPECT_EQ(run.trace.back()["frames"], 0);
    }
    fs::remove_all(dir);
}

TEST(CommandLine, TraceDashWritesTheTraceToStandardOutput) {
    ProcessRun run = RunCommand("--headless --for 0.5 --trace -");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_FALSE(run.stdoutText.empty());
    // Only the first line is parsed, because the output holds one JSON document per line and parse
    // rejects anything after the first.
    const auto first = nlohmann::json::parse(run.stdoutText.substr(0, run.stdoutText.find('\n')));
    EXPECT_EQ(first["ev"], "trace_start");
    EXPECT_NE(run.stdoutText.find("\"ev\":\"run_end\""), std::string::npos);
    // The dash must mean standard output and not become a file of that name in the working
    // directory.
    EXPECT_FALSE(fs::exists("-"));
}

TEST(CommandLine, ADataFolderThatCannotBeWrittenStopsTheStart) {
    // /proc exists and takes no new file, even for root.
    ProcessRun run = RunCommand("--headless --for 1 --data-dir /proc");
    // The option itself is well formed, so this is a failed start with code 1, not a usage error
    // with code 2.
    EXPECT_EQ(run.exitCode, 1);
    const auto lines = run.StderrLines();
    ASSERT_EQ(lines.size(), 1u) << run.stderrText;
    EXPECT_NE(lines[0].find("cannot write in the data folder /proc"), std::string::npos) << lines[0];
}

TEST(CommandLine, ARunTimeFailureIsPrintedOnceAndEndsTheTrace) {
    const fs::path dir = testsupport::FreshDataDir();
    std::ofstream(dir / "bad.txt") << "wait 0.1\nwait-until scene_loaded index=7 timeout 0.5\n";
    ProcessRun run = RunNivalor("--script " + (dir / "bad.txt").string());
    EXPECT_EQ(run.exitCode, 1);
    // Exactly one occurrence, so the message may not be printed again on the way out.
    EXPECT_EQ(Count(run.stderrText, "timed out after 0.5 s"), 1) << run.stderrText;
    // Each command is traced as it begins; the end carries the code and the reason.
    std::vector<std::string> commands;
    for (const auto& l : run.trace)
        if (l["ev"] == "cmd") commands.push_back(std::to_string(l["line"].get<int>()) + " " + l["text"].get<std::string>());
    EXPECT_EQ(commands, (std::vector<std::string>{"1 wait 0.1", "2 wait-until scene_loaded index=7 timeout 0.5"}));
    ASSERT_FALSE(run.trace.empty());
    const auto& end = run.trace.back();
    EXPECT_EQ(end["ev"], "run_end");
    EXPECT_EQ(end["code"], 1);
    EXPECT_EQ(end["reason"], "line 2: wait-until scene_loaded timed out after 0.5 s");
    // The total in the closing event must agree with the frame number stamped on that same event.
    EXPECT_EQ(end["frames"], end["frame"]);
    fs::remove_all(dir);
}

// A first run (offline, fresh data folder) shows the status line and nothing else: the
// console takes info and above, and what a developer needs is written at debug.
TEST(CommandLine, TheNewcomersRunShowsOnlyTheStatusLine) {
    ProcessRun run = RunNivalor("--for 20");
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = run.StderrLines();
    ASSERT_EQ(lines.size(), 1u) << run.stderrText;
    EXPECT_NE(lines[0].find("at the menu (headless); data folder "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("stop with Ctrl-C"), std::string::npos);
    // The trace keeps every line as written, rich text included.
    bool debugTraced = false;
    // Debug lines have to reach the trace even in a run whose console hides them.
    for (const auto& l : run.trace) debugTraced = debugTraced || (l["ev"] == "log" && l["level"] == "debug");
    EXPECT_TRUE(debugTraced);
    ProcessRun verbose = RunNivalor("--for 20 --verbose");
    EXPECT_GT(Count(verbose.stderrText, "[debug]"), 0);
    EXPECT_EQ(Count(verbose.stderrText, "<color="), 0) << verbose.stderrText;  // not a terminal: tags stripped
}

// An unscripted run follows the wall clock and ends cleanly on Ctrl-C.
TEST(CommandLine, AnIdleRunIsPacedAndCtrlCEndsItCleanly) {
    // timeout sends SIGINT after 1.5 s. Without --preserve-status it would return its own code,
    // 124, in place of the game's.
    ProcessRun run = RunNivalor("", "timeout --preserve-status -s INT 1.5");
    // 130 is the shell convention of 128 plus the signal number, and SIGINT is 2.
    EXPECT_EQ(run.exitCode, 130) << run.stderrText;
    EXPECT_NE(run.stderrText.find("interrupted"), std::string::npos) << run.stderrText;
    ASSERT_FALSE(run.trace.empty());
    const auto& end = run.trace.back();
    EXPECT_EQ(end["ev"], "run_end");
    EXPECT_EQ(end["reason"], "interrupted");
    EXPECT_EQ(end["code"], 130);
    // About 90 frames in 1.5 s of wall time, nowhere near the thousands an unpaced loop runs.
    EXPECT_GT(end["frames"].get<int>(), 20);
    // At 60 frames a second, 1.5 s gives 90 frames; the wide limits leave room for a slow start
    // and uneven timing.
    EXPECT_LT(end["frames"].get<int>(), 150);
}

}  // namespace

namespace {

// A copied executable looks for its assets beside itself, then under its install prefix.
TEST(CommandLine, AMovedExecutableFindsTheAssetsBesideItOrUnderItsPrefix) {
    const fs::path root = testsupport::FreshDataDir();
    fs::create_directories(root / "bin");
    fs::copy_file(NIVALOR_BINARY, root / "bin" / "nivalor");
    // Adds the owner's rights and keeps the other permission bits, so the copy can be executed.
    fs::permissions(root / "bin" / "nivalor", fs::perms::owner_all, fs::perm_options::add);
    auto check = [&] {
        // The variable is removed from the child's environment so that a value set for the test
        // run cannot decide where the assets are found.
        const std::string cmd = "env -u NIVALOR_ASSETS_DIR " + (root / "bin" / "nivalor").string() +
                                " --check-scenes >" + (root / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadAll(root / "out.txt"));
    };
    // Climbs three levels from the scripts folder: "/r/a/b/c" gives "/r/assets". A trailing slash
    // in the macro would use up one of the steps.
    const fs::path source = fs::path(NIVALOR_TEST_SCRIPTS).parent_path().parent_path().parent_path() / "assets";
    fs::create_directories(root / "share" / "nivalor");
    // A link saves copying the assets. The remove_all at the end deletes the link itself and does
    // not follow it into the real folder.
    fs::create_directory_symlink(source, root / "share" / "nivalor" / "assets");
    auto [code, out] = check();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("developer scenes"), std::string::npos) << out;
    EXPECT_NE(out.find("term files"), std::string::npos) << out;
    // The colon and space keep a count such as "10 errors" from matching.
    EXPECT_NE(out.find(": 0 errors"), std::string::npos) << out;
    // An assets folder beside the executable comes first (this one is broken on purpose).
    fs::create_directories(root / "bin" / "assets" / "scenes");
    std::ofstream(root / "bin" / "assets" / "scenes" / "00-Broken.json") << "{";
    // The good assets are still under the prefix, so a failure now proves that the folder beside
    // the executable was chosen. std::tie is needed because structured bindings cannot be declared
    // again.
    std::tie(code, out) = check();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find((root / "bin" / "assets").string()), std::string::npos) << out;
    fs::remove_all(root);
}

}  // namespace

namespace {

// --check-scenes names every faulty object of a file and ends with the counts.
TEST(CommandLine, CheckScenesReportsEveryFaultOfAFileAndCounts) {
    const fs::path assets = testsupport::FreshDataDir();
    fs::create_directories(assets / "scenes");
    // Faults sit in the first and third objects with a good one between them: an unknown key and
    // an unknown component type. Finding both shows that the check goes on after the first.
    std::ofstream(assets / "scenes" / "00-Bad.json") << R"({"format": 1, "index": 0, "name": "Bad", "objects": [
        {"id": "a", "name": "First", "colour": "red"},
        {"id": "b", "name": "Fine"},
        {"id": "c", "name": "Third", "components": [{"type": "NoSuchComponent"}]}
    ]})";
    // Term files for every language, so that only the scene's faults are counted.
    fs::create_directories(assets / "i18n");
    for (const char* language : {"English", "Spanish", "Russian", "Portuguese", "French", "German", "Chinese"})
        fs::copy_file(fs::path(NIVALOR_TEST_SCRIPTS).parent_path().parent_path().parent_path() / "assets" / "i18n" /
                          (std::string(language) + ".json"),
                      assets / "i18n" / (std::string(language) + ".json"));
    ProcessRun run = RunCommand("--check-scenes --assets " + assets.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("colour"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("NoSuchComponent"), std::string::npos) << run.stderrText;
    // Eight files are the one scene and the seven term files copied above, so a change to the
    // language list changes this number.
    EXPECT_NE(run.stdoutText.find("checked 8 files (1 scenes"), std::string::npos) << run.stdoutText;
    // One error for "colour" and one for "NoSuchComponent". The counts go to standard output, the
    // faults themselves to standard error.
    EXPECT_NE(run.stdoutText.find(": 2 errors"), std::string::npos) << run.stdoutText;
    fs::remove_all(assets);
}

}  // namespace
