/*
 * Runs the game from boot to exit and plays a script of commands into it. RunHeadless reads the
 * script, settles the options, then calls Boot and Run in that order. Boot creates the world and
 * prepares its services before it asks for the first scene. Run repeats one cycle: begin a
 * command, step the world by a frame, see whether the command is finished. Most methods work on
 * that world, so they need Boot to have created it. Signals only set a flag, which Run reads
 * between frames.
 */
#include "app/GameSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/ConsoleSink.h"

#include "engine/analytics/EngineAnalytics.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/di/ProjectContext.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/trace/LogSink.h"
#include "engine/trace/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/app/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Touch.h"
#include "sdk/ads/TestAdNetwork.h"
#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"

#ifndef NIVALOR_VERSION
#define NIVALOR_VERSION "0.0.0"
#endif
#ifndef NIVALOR_ASSETS_DIR
#define NIVALOR_ASSETS_DIR "assets"
#endif
#ifndef NIVALOR_INSTALLED_ASSETS
#define NIVALOR_INSTALLED_ASSETS "../share/nivalor/assets"
#endif

namespace app {

std::string DefaultAssetsDir() {
    // A folder named in the environment is taken as it stands, without a check that it exists.
    if (const char* env = std::getenv("NIVALOR_ASSETS_DIR"); env && *env) return env;
    // Beside the executable, then where the install rules put them, then the sources.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path folder = exe.parent_path();
        // A candidate counts only if it has a scenes folder. Normalising removes the "..": an
        // executable in /opt/bin with the default install path gives /opt/share/nivalor/assets.
        for (const std::filesystem::path& candidate : {folder / "assets", folder / NIVALOR_INSTALLED_ASSETS})
            if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate.lexically_normal().string();
    }
    return NIVALOR_ASSETS_DIR;
}

namespace {

// Shared by the signal handler and the run loop. Nothing sets it back to false, so once it is set,
// a later Run in the same process also ends at once.
std::atomic<bool> interruptRequested{false};

// Does no more than an atomic store, because very little else may be done inside a signal handler.
extern "C" void OnInterruptSignal(int) { interruptRequested.store(true); }

// Creates and removes a file in `folder`: an existing folder that cannot be written
// would otherwise lose every preference, save and sign-in without a word.
bool CanWriteIn(const std::filesystem::path& folder, std::string* why) {
    // The process id keeps two games that share a data folder from probing with the same file
    // name.
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(getpid()));
    // O_EXCL makes the call fail if the file already exists, so the probe cannot open, and then
    // delete, a file it did not create.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// `{"links": ["https://...", ...]}`: the addresses the game may open outside itself.
void LoadAllowedLinks(engine::Application& app, const std::filesystem::path& file) {
    std::error_code ec;
    // Having no file is normal and leaves the allowed links as they were.
    if (!std::filesystem::exists(file, ec)) return;
    try {
        std::ifstream in(file);
        const auto doc = nlohmann::json::parse(in);
        // The list is handed over only once it has been read to the end, so one entry of the wrong
        // type discards the whole file and not just that entry.
        std::vector<std::string> links;
        for (const auto& l : doc.at("links")) links.push_back(l.get<std::string>());
        app.SetAllowedLinks(std::move(links));
    } catch (const std::exception& e) {
        engine::Log::Error(file.string() + ": " + e.what() + "; no link opens");
    }
}

}  // namespace

void RequestInterrupt() { interruptRequested.store(true); }

// Replaces the default action of both signals, which would end the process before Run could trace
// its end.
void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

struct GameSession::Impl {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::LogSink> logSink;
    std::unique_ptr<ConsoleSink> console;
    engine::Subscription sceneLoaded, prefChanged;
    bool statusShown = false;
    std::function<bool()> frameHook;
    engine::render::Renderer* renderer = nullptr;            // the window's, when there is one
    std::unique_ptr<engine::render::Renderer> offscreen;      // made by the first headless screenshot
};

GameSession::GameSession(RunOptions options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    // Reads options_, not the parameter, which has already been moved from at this point.
    assetsDir_ = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
}

GameSession::~GameSession() {
    // The world goes first: its objects may still log while they are destroyed.
    impl_->world.reset();
    impl_->offscreen.reset();
    impl_->logSink.reset();
    impl_->console.reset();
}

// Valid only after Boot has created the world; before that the pointer is null.
engine::World& GameSession::world() { return *impl_->world; }
engine::Trace& GameSession::trace() { return impl_->world->Service<engine::Trace>(); }

// The hook is called after each frame, and its first false ends the run with code 0.
void GameSession::SetFrameHook(std::function<bool()> hook) { impl_->frameHook = std::move(hook); }
// The renderer is not owned here and must outlive its use by the session. Set it before the menu
// loads, since the status line printed there tells a window from a headless run by this pointer.
void GameSession::SetRenderer(engine::render::Renderer* renderer) { impl_->renderer = renderer; }

// Draws the world as it stands, without stepping it. The window's renderer is preferred; otherwise
// one is made offscreen on first use and kept, so later calls reuse it. If it cannot be made,
// nothing is kept and the next call tries again.
bool GameSession::Screenshot(const std::string& file, std::string* error) {
    engine::render::Renderer* r = impl_->renderer;
    if (!r) {
        if (!impl_->offscreen) {
            const engine::Screen& screen = impl_->world->Service<engine::Screen>();
            engine::render::RendererOptions o;
            o.offscreen = true;
            // Read only when the renderer is created: a later change of the screen size is not
            // passed on from here.
            o.width = screen.width;
            o.height = screen.height;
            o.assetsDir = assetsDir_;
            std::string why;
            impl_->offscreen = engine::render::Renderer::Create(o, &why);
            if (!impl_->offscreen) {
                if (error) *error = "no renderer: " + why;
                return false;
            }
        }
        r = impl_->offscreen.get();
    }
    r->Render(*impl_->world);
    return r->SavePng(file, error);
}

// Returns false with the reason in error, which may be null. The order matters: the services are
// ready before the project context starts, and that comes before the first scene, whose objects
// may use both.
bool GameSession::Boot(const Script& script, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    engine::WorldConfig config;
    config.dt = options_.dt;
    config.seed = options_.seed;
    impl_->world = std::make_unique<engine::World>(config);
    engine::World& w = *impl_->world;

    engine::Trace& trace = w.Service<engine::Trace>();
    // An empty file name means no trace file, which is not a failure.
    if (!options_.traceFile.empty() && !trace.Open(options_.traceFile))
        return fail("cannot write the trace file " + options_.traceFile);
    trace.SetCapture(options_.captureTrace);
    trace.Start(options_.seed, options_.dt, NIVALOR_VERSION);
    // Turned off even when no console sink follows, so that a run without echoLog does not echo
    // its log.
    engine::Log::SetEcho(false);
    if (options_.echoLog)
        impl_->console = std::make_unique<ConsoleSink>(options_.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    impl_->logSink = std::make_unique<engine::LogSink>(trace);

    auto& dataFolder = w.Service<engine::DataFolder>();
    // Without a folder in the options the service keeps its own choice, and the write test below
    // applies to either one.
    if (!options_.dataDir.empty()) {
        if (!dataFolder.Set(options_.dataDir))
            return fail("cannot use the data folder " + options_.dataDir);
    }
    // Tested before the script's preferences are stored, so an unusable folder stops the boot
    // before anything is set.
    if (std::string why; !CanWriteIn(dataFolder.path(), &why))
        return fail("cannot write in the data folder " + dataFolder.path().string() + ": " + why);
    auto& app = w.Service<engine::Application>();
    app.SetVersion(NIVALOR_VERSION);
    app.SetHeadless(true);
    LoadAllowedLinks(app, std::filesystem::path(assetsDir_) / "links.json");
    w.Service<engine::Localization>().SetAssetsFolder(assetsDir_);
    // Missing sound groups only cause a warning here, and the boot goes on.
    if (!w.Service<engine::AudioService>().LoadGroupsFromAssets(assetsDir_))
        engine::Log::Warning("no sound group data in " + assetsDir_);

    // Preferences given by the script are in place before the first scene.
    auto& prefs = w.Service<engine::PrefsStore>();
    for (const Command& c : script.commands)
        if (auto* p = std::get_if<Pref>(&c.body)) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The type held by the variant picks the setter, with text as the remaining
                    // case. The results are dropped, so a refused value does not stop the boot.
                    if constexpr (std::is_same_v<V, int>) (void)prefs.SetInt(p->key, v);
                    else if constexpr (std::is_same_v<V, float>) (void)prefs.SetFloat(p->key, v);
                    else (void)prefs.SetString(p->key, v);
                },
                p->value);
        }
    // Subscribed after the loop above, so the trace reports changes made during the run and not
    // the script's starting values.
    impl_->prefChanged = prefs.changed.Subscribe([&trace](const std::string& key, const std::string& value) {
        trace.Emit("pref", {{"key", key}, {"value", value}});
    });
    std::error_code ec;
    const std::string dataPath = std::filesystem::absolute(dataFolder.path(), ec).lexically_normal().string();
    // Subscribed before the first LoadScene so that the first scene is reported too. The handler
    // outlives this call, which is why it holds its own copy of the path.
    impl_->sceneLoaded = w.sceneLoaded.Subscribe([this, &trace, dataPath](engine::SceneHandle scene) {
        trace.Emit("scene_loaded", {{"index", scene.buildIndex}, {"name", scene.name}});
        // One line for a person at the console, once the game is ready to play.
        if (impl_->console && !impl_->statusShown && scene.name == "Menu") {
            // Coming back to the menu later prints nothing more.
            impl_->statusShown = true;
            const bool window = impl_->renderer != nullptr;
            PrintLine(std::string("at the menu (") + (window ? "window" : "headless") + "); data folder " + dataPath +
                      (window ? "; close the window to stop" : "; stop with Ctrl-C"));
        }
    });

    // No network call leaves the machine from a headless run: the connectivity probe
    // asks closed loopback ports and so reads the machine as offline.
    liveops::InternetConnectionCheckerTool::Current().SetTestUrls({"http://127.0.0.1:9/", "http://127.0.0.1:9/"});

    w.SetSceneSource(engine::MakeSceneSource(std::filesystem::path(assetsDir_) / "scenes"));
    const auto project = std::filesystem::path(assetsDir_) / "project.json";
    // A project without this file runs without a project context, but one that is present and
    // fails to start ends the boot.
    if (std::filesystem::exists(project)) {
        engine::DiResult result = engine::ProjectContext::Boot(w, project);
        if (!result.ok()) return fail("the project context did not start: " + result.message());
    }
    w.LoadScene(options_.firstScene);
    return true;
}

namespace {

// The state of the command being carried out.
struct Running {
    size_t index = 0;
    bool begun = false;
    double startedAt = 0;
    bool matched = false;
    engine::Subscription lines;
    // Held as a Ref and tested again at release, because frames pass in between and the object may
    // be destroyed meanwhile.
    engine::Ref<engine::ui::PointerReceiver> held;  // the receiver a `hold` presses
};

// Null when the button's object has no receiver, which the hold command reports as a failure.
engine::ui::PointerReceiver* ReceiverOf(engine::ui::Button& button) {
    return button.gameObject().GetComponent<engine::ui::PointerReceiver>();
}

std::string Why(const Command& c, const std::string& what) {
    return "line " + std::to_string(c.line) + ": " + what;
}

}  // namespace

// Returns 0 for a normal end, 1 for a failed command and kInterruptedExit after a signal. Each
// turn begins at most one command and then steps one frame, so two clicks in a row act on two
// successive frames.
int GameSession::Run(const Script& script, std::string* error) {
    engine::World& w = *impl_->world;
    // Every way out of the run is traced once, with its code and reason.
    auto end = [&](int code, const std::string& reason) {
        trace().Emit("run_end", {{"code", code}, {"reason", reason}, {"frames", w.time().frameCount}});
        trace().FlushQueuedLogs();
        return code;
    };
    auto fail = [&](std::string why) {
        if (error) *error = why;
        return end(1, why);
    };
    Running run;
    // Negative stands for no limit. Zero is a real limit and ends the run after its first frame.
    const double limit = options_.forSeconds.value_or(-1);
    // A paced run shows frames at the speed a player would see them; it sleeps between
    // frames and never tries to catch up more than a few frames after a stall.
    using WallClock = std::chrono::steady_clock;
    // A dt of 0.02 gives about 20 ms for each frame.
    const auto frameTime = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(options_.dt));
    auto nextFrame = WallClock::now();
    for (;;) {
        // Tested ahead of everything else, so an interrupt stops the run between two frames,
        // before another command begins, and still traces its end.
        if (interruptRequested.load()) return end(kInterruptedExit, "interrupted");
        // A given script ends with its last command (an empty one at once), unless --for says how long.
        if (run.index >= script.commands.size() && limit < 0 && (options_.scripted || !script.commands.empty()))
            return end(0, "script_end");
        // A command begins at the frame boundary, before the frame it first watches;
        // input commands act there, so a tap lands between two frames as a player's would.
        bool done = false;
        std::string problem;
        // Null once the commands are used up; the loop then only steps frames until the limit, the
        // hook or an interrupt ends it.
        const Command* c = run.index < script.commands.size() ? &script.commands[run.index] : nullptr;
        // The flag lets a command act once, however many frames it then takes.
        if (c && !run.begun) {
            run.begun = true;
            run.startedAt = w.time().unscaledTime;
            run.matched = false;
            trace().Emit("cmd", {{"line", c->line}, {"text", c->text}});
            if (auto* u = std::get_if<WaitUntil>(&c->body)) {
                // Only lines emitted from here on can match: an event that came before the wait
                // began does not count, and neither does the "cmd" line just written.
                run.lines = trace().lineEmitted.Subscribe([&run, u](const nlohmann::ordered_json& line) {
                    if (!run.matched && Matches(*u, line)) run.matched = true;
                });
            }
            // There are three outcomes. A problem ends the run, done finishes the command in this
            // turn, and neither of them leaves it open for the checks after the step, as with the
            // waits, hold and joystick.
            std::visit(
                [&](const auto& body) {
                    using B = std::decay_t<decltype(body)>;
                    if constexpr (std::is_same_v<B, Click>) {
                        auto found = engine::ui::FindButtonByKey(body.key);
                        std::string why;
                        if (!found) problem = "click " + body.key + ": " + found.whyNot;
                        else if (!engine::ui::Tap(*found.widget, &why)) problem = "click " + body.key + ": " + why;
                        else done = true;
                    } else if constexpr (std::is_same_v<B, Press>) {
                        auto found = engine::ui::FindButtonByName(body.object);
                        std::string why;
                        if (!found) problem = "press " + body.object + ": " + found.whyNot;
                        else if (!engine::ui::Tap(*found.widget, &why)) problem = "press " + body.object + ": " + why;
                        else done = true;
                    } else if constexpr (std::is_same_v<B, Slide>) {
                        auto found = engine::ui::FindSliderByName(body.object);
                        if (!found) problem = "slide " + body.object + ": " + found.whyNot;
                        else {
                            // Setting the value and then releasing stands for a whole drag, with
                            // the finger lifted at the end.
                            found.widget->SetValue(static_cast<float>(body.value));
                            found.widget->Release();
                            done = true;
                        }
                    } else if constexpr (std::is_same_v<B, Ads>) {
                        std::string why;
                        if (sdk::ads::TestAdNetwork::Of(w).ApplyDriverCommand(body.action, body.words, &why)) done = true;
                        else problem = "ads " + body.action + ": " + why;
                    } else if constexpr (std::is_same_v<B, Pref> || std::is_same_v<B, Quit>) {
                        done = true;  // preferences were applied before the first scene
                    } else if constexpr (std::is_same_v<B, Hold>) {
                        // A press that stays down: the shown button with that key must take
                        // pointer presses on its object.
                        auto found = engine::ui::FindButtonByKey(body.key);
                        std::string why;
                        auto* receiver = found ? ReceiverOf(*found.widget) : nullptr;
                        if (!found) problem = "hold " + body.key + ": " + found.whyNot;
                        else if (!receiver) problem = "hold " + body.key + ": the button takes no press and hold";
                        else if (!engine::ui::PointerDown(*receiver, {}, &why)) problem = "hold " + body.key + ": " + why;
                        else run.held = receiver;
                    } else if constexpr (std::is_same_v<B, Joystick>) {
                        // The stick stays where it is put while frames pass, and is centred again
                        // when the time is up.
                        w.Service<engine::VirtualInput>().SetJoystick(static_cast<float>(body.x), static_cast<float>(body.y));
                    } else if constexpr (std::is_same_v<B, Look>) {
                        // One movement that is finished at once, unlike the joystick.
                        w.Service<engine::VirtualInput>().AddLook(static_cast<float>(body.dx), static_cast<float>(body.dy));
                        done = true;
                    } else if constexpr (std::is_same_v<B, Key>) {
                        w.Service<engine::VirtualInput>().PressKey(body.name);
                        done = true;
                    } else if constexpr (std::is_same_v<B, Type>) {
                        if (w.Service<engine::TouchScreenKeyboard>().TypeAndSubmit(body.text)) done = true;
                        else problem = "type: no on-screen keyboard is open";
                    } else if constexpr (std::is_same_v<B, app::Screenshot>) {
                        // The type is written app::Screenshot above because inside this class the
                        // bare name means the method called below.
                        std::string why;
                        if (Screenshot(body.file, &why)) done = true;
                        else problem = "screenshot " + body.file + ": " + why;
                    }
                },
                c->body);
            // A script stops at its first failed command, and the later ones are not tried.
            if (!problem.empty()) return fail(Why(*c, problem));
            // Quit ends the run here, without stepping another frame.
            if (done && std::holds_alternative<Quit>(c->body)) return end(0, "quit");
        }

        if (options_.paced) {
            // The target moves on by a fixed amount and not from the current time, so small delays
            // are made up. With 20 ms frames, being 50 ms late means a few frames without sleep,
            // while 100 ms is more than four frames and restarts the schedule from now.
            nextFrame += frameTime;
            const auto now = WallClock::now();
            if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
            else if (now - nextFrame > 4 * frameTime) nextFrame = now;
        }
        w.Step();
        if (impl_->frameHook && !impl_->frameHook()) return end(0, "window_closed");
        const double now = w.time().unscaledTime;
        // This comes before the checks on the command, so a wait-until that would time out on the
        // very last frame does not turn the run into a failure.
        if (limit >= 0 && now >= limit - engine::kWaitEpsilon) return end(0, "for");

        if (c && !done) {
            if (auto* wait = std::get_if<Wait>(&c->body)) {
                // The small tolerance absorbs rounding in the summed frame times: five steps of
                // 0.1 may come out just under 0.5 and would otherwise cost a sixth frame.
                done = now - run.startedAt >= wait->seconds - engine::kWaitEpsilon;
            } else if (auto* hold = std::get_if<Hold>(&c->body)) {
                if (now - run.startedAt >= hold->seconds - engine::kWaitEpsilon) {
                    std::string why;
                    // A release that is refused only gives a warning, whereas a refused press ends
                    // the run. If the receiver is gone there is nothing to release.
                    if (auto* r = run.held.get(); r && !engine::ui::PointerUp(*r, &why))
                        engine::Log::Warning("hold " + hold->key + ": released early: " + why);
                    run.held = nullptr;
                    done = true;
                }
            } else if (auto* stick = std::get_if<Joystick>(&c->body)) {
                if (now - run.startedAt >= stick->seconds - engine::kWaitEpsilon) {
                    w.Service<engine::VirtualInput>().SetJoystick(0, 0);
                    done = true;
                }
            } else if (auto* until = std::get_if<WaitUntil>(&c->body)) {
                // A match is looked at first, so an event that arrives on the frame of the timeout
                // still counts as in time.
                if (run.matched) done = true;
                else if (now - run.startedAt >= until->timeout - engine::kWaitEpsilon)
                    return fail(Why(*c, "wait-until " + until->event + " timed out after " +
                                            engine::FormatSeconds(until->timeout)));
            }
        }
        if (c && done) {
            // Stops listening before the next command, whose own match must not be set by this
            // one's subscription.
            run.lines.Reset();
            run.begun = false;
            ++run.index;
        }
    }
}

// No script file is a success and leaves the script as it was. Otherwise each error is printed, so
// that all of them can be corrected in one go.
bool LoadScriptOrReport(const std::string& scriptFile, Script& script) {
    if (scriptFile.empty()) return true;
    script = LoadScript(scriptFile);
    if (script.ok()) return true;
    for (const auto& e : script.errors) std::fprintf(stderr, "%s: %s\n", scriptFile.c_str(), e.ToString().c_str());
    return false;
}

int RunHeadless(const RunOptions& options, const std::string& scriptFile) {
    Script script;
    // The script is read before the session exists, so a faulty one leaves the trace file and data
    // folder untouched.
    if (!LoadScriptOrReport(scriptFile, script)) return 1;
    RunOptions runOptions = options;
    runOptions.captureTrace = false;  // a long run keeps only its trace file
    // Depends on the file name and not on the commands, so a script file without commands still
    // ends at once instead of running on as a watched game.
    runOptions.scripted = !scriptFile.empty();
    // With neither a script nor a time limit the run is someone watching the game:
    // it follows the wall clock. Scripted and timed runs go as fast as they can.
    runOptions.paced = !runOptions.scripted && !runOptions.forSeconds;
    GameSession session(runOptions);
    std::string error;
    if (!session.Boot(script, &error)) {
        PrintLine(error);
        return 1;
    }
    // Installed only after a successful boot: until then Ctrl-C has its usual effect, since no
    // loop is there yet to read the flag.
    InstallInterruptHandler();
    const int code = session.Run(script, &error);
    if (code == kInterruptedExit) PrintLine("interrupted; stopped cleanly");
    else if (code != 0) PrintLine((scriptFile.empty() ? "" : scriptFile + ": ") + error);
    return code;
}

}  // namespace app
