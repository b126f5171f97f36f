#pragma once
// One run of the game, headless: the world and its services, the project context, the
// scene sequence from scene 0, and the script commands of the headless driver. Tests
// use it in-process; `nivalor --headless` runs one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessScript.h"

namespace engine {
class World;
class Trace;
class LogSink;
namespace render {
class Renderer;
}
}  // namespace engine

namespace app {

struct RunOptions {
    std::string assetsDir;  // empty: DefaultAssetsDir()
    std::string dataDir;    // empty: the data folder's usual place
    std::string traceFile;  // empty: no trace file (lines are still captured in memory)
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::optional<double> forSeconds;  // stop after this much unscaled time
    bool echoLog = true;               // show log lines on the console (standard error)
    bool verbose = false;              // the console shows debug lines too
    bool scripted = false;             // a script was given: the run ends with its last command
    bool paced = false;                // frames follow the wall clock (an idle run costs no core)
    int firstScene = 0;                // a development start may begin in a later scene
    bool captureTrace = true;          // keep every trace line in memory (tests read them)
};

class GameSession {
public:
    explicit GameSession(RunOptions options);
    ~GameSession();

    // Sets up the world, applies the script's `pref` commands, boots the project
    // context and queues scene 0. False with `error` set when the run cannot start.
    [[nodiscard]] bool Boot(const Script& script, std::string* error);
    // Carries out the script, frame by frame, tracing `cmd {line, text}` as each
    // command begins and `run_end {code, reason, frames}` at the end. Returns the exit
    // code: 0; 1 with `error` naming the line and why; kInterruptedExit after
    // RequestInterrupt. Without commands left it ends when the script was given
    // (`scripted`), else when --for runs out, else when interrupted.
    int Run(const Script& script, std::string* error);

    engine::World& world();
    engine::Trace& trace();

    // Called after every frame that Run steps; returning false ends the run with exit
    // code 0 (the window loop draws, takes input and paces here).
    void SetFrameHook(std::function<bool()> hook);
    // The renderer that `screenshot` draws with. Without one, the first `screenshot`
    // opens an offscreen one at the Screen's size.
    void SetRenderer(engine::render::Renderer* renderer);
    // Draws the world as it is now and writes it to `file` as a PNG. False with the
    // reason when no renderer can be had or the file cannot be written.
    [[nodiscard]] bool Screenshot(const std::string& file, std::string* error);
    const std::string& assetsDir() const { return assetsDir_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RunOptions options_;
    std::string assetsDir_;
};

// The exit codes of the executable.
inline constexpr int kUsageExit = 2;         // the command line is wrong
inline constexpr int kInterruptedExit = 130;  // stopped by Ctrl-C (SIGINT) or SIGTERM

// The `nivalor --headless` entry point: loads the script, runs, prints errors. Ctrl-C
// and SIGTERM end the run at the next frame.
// Loads `scriptFile` into `script` (nothing to load for an empty name); a faulty script
// has each error printed to standard error with the file's name, and gives false.
bool LoadScriptOrReport(const std::string& scriptFile, Script& script);
int RunHeadless(const RunOptions& options, const std::string& scriptFile);

// Asks the running session to stop at the next frame (safe from a signal handler).
void RequestInterrupt();
// Routes SIGINT and SIGTERM to RequestInterrupt.
void InstallInterruptHandler();

// $NIVALOR_ASSETS_DIR, else `assets/` beside the executable, else the installed assets
// (<prefix>/share/nivalor/assets for <prefix>/bin/nivalor), else the source folder's.
std::string DefaultAssetsDir();

}  // namespace app
