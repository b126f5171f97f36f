#include "app/GameSession.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics/EngineAnalytics.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioService.h"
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

namespace app {

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("NIVALOR_ASSETS_DIR"); env && *env) return env;
    return NIVALOR_ASSETS_DIR;
}

namespace {

// `{"links": ["https://...", ...]}`: the addresses the game may open outside itself.
void LoadAllowedLinks(engine::Application& app, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        std::ifstream in(file);
        const auto doc = nlohmann::json::parse(in);
        std::vector<std::string> links;
        for (const auto& l : doc.at("links")) links.push_back(l.get<std::string>());
        app.SetAllowedLinks(std::move(links));
    } catch (const std::exception& e) {
        engine::Log::Error(file.string() + ": " + e.what() + "; no link opens");
    }
}

}  // namespace

struct GameSession::Impl {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::LogSink> logSink;
    engine::Subscription sceneLoaded, prefChanged;
    std::function<bool()> frameHook;
    engine::render::Renderer* renderer = nullptr;            // the window's, when there is one
    std::unique_ptr<engine::render::Renderer> offscreen;      // made by the first headless screenshot
};

GameSession::GameSession(RunOptions options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    assetsDir_ = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
}

GameSession::~GameSession() {
    // The world goes first: its objects may still log while they are destroyed.
    impl_->world.reset();
    impl_->offscreen.reset();
    impl_->logSink.reset();
}

engine::World& GameSession::world() { return *impl_->world; }
engine::Trace& GameSession::trace() { return impl_->world->Service<engine::Trace>(); }

void GameSession::SetFrameHook(std::function<bool()> hook) { impl_->frameHook = std::move(hook); }
void GameSession::SetRenderer(engine::render::Renderer* renderer) { impl_->renderer = renderer; }

bool GameSession::Screenshot(const std::string& file, std::string* error) {
    engine::render::Renderer* r = impl_->renderer;
    if (!r) {
        if (!impl_->offscreen) {
            const engine::Screen& screen = impl_->world->Service<engine::Screen>();
            engine::render::RendererOptions o;
            o.offscreen = true;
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
    if (!options_.traceFile.empty() && !trace.Open(options_.traceFile))
        return fail("cannot write the trace file " + options_.traceFile);
    trace.SetCapture(options_.captureTrace);
    trace.Start(options_.seed, options_.dt, NIVALOR_VERSION);
    engine::Log::SetEcho(options_.echoLog);
    impl_->logSink = std::make_unique<engine::LogSink>(trace);

    if (!options_.dataDir.empty()) {
        if (!w.Service<engine::DataFolder>().Set(options_.dataDir))
            return fail("cannot use the data folder " + options_.dataDir);
    }
    auto& app = w.Service<engine::Application>();
    app.SetVersion(NIVALOR_VERSION);
    app.SetHeadless(true);
    LoadAllowedLinks(app, std::filesystem::path(assetsDir_) / "links.json");
    w.Service<engine::Localization>().SetAssetsFolder(assetsDir_);
    if (!w.Service<engine::AudioService>().LoadGroupsFromAssets(assetsDir_))
        engine::Log::Warning("no sound group data in " + assetsDir_);

    // Preferences given by the script are in place before the first scene.
    auto& prefs = w.Service<engine::PrefsStore>();
    for (const Command& c : script.commands)
        if (auto* p = std::get_if<Pref>(&c.body)) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, int>) (void)prefs.SetInt(p->key, v);
                    else if constexpr (std::is_same_v<V, float>) (void)prefs.SetFloat(p->key, v);
                    else (void)prefs.SetString(p->key, v);
                },
                p->value);
        }
    impl_->prefChanged = prefs.changed.Subscribe([&trace](const std::string& key, const std::string& value) {
        trace.Emit("pref", {{"key", key}, {"value", value}});
    });
    impl_->sceneLoaded = w.sceneLoaded.Subscribe([&trace](engine::SceneHandle scene) {
        trace.Emit("scene_loaded", {{"index", scene.buildIndex}, {"name", scene.name}});
    });

    // No network call leaves the machine from a headless run: the connectivity probe
    // asks closed loopback ports and so reads the machine as offline.
    liveops::InternetConnectionCheckerTool::Current().SetTestUrls({"http://127.0.0.1:9/", "http://127.0.0.1:9/"});

    w.SetSceneSource(engine::MakeSceneSource(std::filesystem::path(assetsDir_) / "scenes"));
    const auto project = std::filesystem::path(assetsDir_) / "project.json";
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
    engine::Ref<engine::ui::PointerReceiver> held;  // the receiver a `hold` presses
};

engine::ui::PointerReceiver* ReceiverOf(engine::ui::Button& button) {
    return button.gameObject().GetComponent<engine::ui::PointerReceiver>();
}

std::string Why(const Command& c, const std::string& what) {
    return "line " + std::to_string(c.line) + ": " + what;
}

}  // namespace

int GameSession::Run(const Script& script, std::string* error) {
    engine::World& w = *impl_->world;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        engine::Log::Error(*error);
        return 1;
    };
    Running run;
    const double limit = options_.forSeconds.value_or(-1);
    for (;;) {
        // A command begins at the frame boundary, before the frame it first watches;
        // input commands act there, so a tap lands between two frames as a player's would.
        bool done = false;
        std::string problem;
        const Command* c = run.index < script.commands.size() ? &script.commands[run.index] : nullptr;
        if (c && !run.begun) {
            run.begun = true;
            run.startedAt = w.time().unscaledTime;
            run.matched = false;
            if (auto* u = std::get_if<WaitUntil>(&c->body)) {
                run.lines = trace().lineEmitted.Subscribe([&run, u](const nlohmann::ordered_json& line) {
                    if (!run.matched && Matches(*u, line)) run.matched = true;
                });
            }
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
                        w.Service<engine::VirtualInput>().SetJoystick(static_cast<float>(body.x), static_cast<float>(body.y));
                    } else if constexpr (std::is_same_v<B, Look>) {
                        w.Service<engine::VirtualInput>().AddLook(static_cast<float>(body.dx), static_cast<float>(body.dy));
                        done = true;
                    } else if constexpr (std::is_same_v<B, Key>) {
                        w.Service<engine::VirtualInput>().PressKey(body.name);
                        done = true;
                    } else if constexpr (std::is_same_v<B, Type>) {
                        if (w.Service<engine::TouchScreenKeyboard>().TypeAndSubmit(body.text)) done = true;
                        else problem = "type: no on-screen keyboard is open";
                    } else if constexpr (std::is_same_v<B, app::Screenshot>) {
                        std::string why;
                        if (Screenshot(body.file, &why)) done = true;
                        else problem = "screenshot " + body.file + ": " + why;
                    }
                },
                c->body);
            if (!problem.empty()) return fail(Why(*c, problem));
            if (done && std::holds_alternative<Quit>(c->body)) return 0;
        }

        w.Step();
        if (impl_->frameHook && !impl_->frameHook()) return 0;
        const double now = w.time().unscaledTime;
        if (limit >= 0 && now >= limit - engine::kWaitEpsilon) return 0;

        if (c && !done) {
            if (auto* wait = std::get_if<Wait>(&c->body)) {
                done = now - run.startedAt >= wait->seconds - engine::kWaitEpsilon;
            } else if (auto* hold = std::get_if<Hold>(&c->body)) {
                if (now - run.startedAt >= hold->seconds - engine::kWaitEpsilon) {
                    std::string why;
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
                if (run.matched) done = true;
                else if (now - run.startedAt >= until->timeout - engine::kWaitEpsilon)
                    return fail(Why(*c, "wait-until " + until->event + " timed out after " +
                                            std::to_string(until->timeout) + " s"));
            }
        }
        if (c && done) {
            run.lines.Reset();
            run.begun = false;
            ++run.index;
        }
        if (run.index >= script.commands.size() && limit < 0 && !script.commands.empty()) return 0;
    }
}

int RunHeadless(const RunOptions& options, const std::string& scriptFile) {
    Script script;
    if (!scriptFile.empty()) {
        script = LoadScript(scriptFile);
        if (!script.ok()) {
            for (const auto& e : script.errors) std::fprintf(stderr, "%s: %s\n", scriptFile.c_str(), e.ToString().c_str());
            return 1;
        }
    }
    RunOptions runOptions = options;
    runOptions.captureTrace = false;  // a long run keeps only its trace file
    GameSession session(runOptions);
    std::string error;
    if (!session.Boot(script, &error)) {
        std::fprintf(stderr, "nivalor: %s\n", error.c_str());
        return 1;
    }
    int code = session.Run(script, &error);
    if (code != 0) std::fprintf(stderr, "nivalor: %s%s\n", scriptFile.empty() ? "" : (scriptFile + ": ").c_str(), error.c_str());
    return code;
}

}  // namespace app
