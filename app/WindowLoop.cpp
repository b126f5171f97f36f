/*
 * Runs a game session inside a window by hanging the window's work on the session's frame hook.
 * RunWindowed loads the script, creates the renderer, boots the session and then attaches input,
 * sound and screen capture to its world. GameSession::Run drives the frames; after each one the
 * hook takes events, updates sound, draws, presents and waits for the next slot. The renderer is
 * created before the session and so outlives it, which the raw pointer given to the session relies
 * on.
 */
#include "app/WindowLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

namespace app {

bool HasDisplay() {
    // A variable that is set but empty does not count as a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

int RunWindowed(const RunOptions& options, const std::string& scriptFile) {
    Script script;
    if (!LoadScriptOrReport(scriptFile, script)) return 1;
    engine::render::RendererOptions ro;
    ro.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
    std::string why;
    auto renderer = engine::render::Renderer::Create(ro, &why);
    if (!renderer) {
        std::fprintf(stderr, "nivalor: no window (%s); running headless\n", why.c_str());
        // Falls back with the caller's options as they came; RunHeadless loads the script again
        // from its file.
        return RunHeadless(options, scriptFile);
    }

    RunOptions runOptions = options;
    // Otherwise trace lines would pile up in memory for as long as the window stays open.
    runOptions.captureTrace = false;
    GameSession session(runOptions);
    if (!session.Boot(script, &why)) {
        std::fprintf(stderr, "nivalor: %s\n", why.c_str());
        return 1;
    }
    engine::World& world = session.world();
    world.Service<engine::Application>().SetHeadless(false);
    session.SetRenderer(renderer.get());
    // Captures the game asks for (engine::Screen::Capture) draw and save this window's frame.
    world.Service<engine::Screen>().capturer = [&renderer, &world](const std::filesystem::path& path) {
        // Draws first so that the saved picture shows the world at the moment of the request.
        renderer->Render(world);
        std::string whyNot;
        if (renderer->SavePng(path.string(), &whyNot)) return true;
        engine::Log::Warning("screenshot not saved: " + whyNot);
        return false;
    };
    engine::DesktopInput input(world);
    engine::SdlAudioOutput sound(world, session.assetsDir());

    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    auto next = clock::now();
    bool locked = false;
    session.SetFrameHook([&]() {
        SDL_Event e;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(renderer->window(), &ww, &wh);
        while (SDL_PollEvent(&e)) {
            // Handled inside the loop so that later events in the same batch are passed on with
            // the new sizes. Window and drawing sizes are kept apart because they can differ on
            // scaled displays.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                renderer->UpdateSize();
                SDL_GetWindowSize(renderer->window(), &ww, &wh);
            }
            input.Handle(e, renderer->width(), renderer->height(), ww, wh);
        }
        if (input.quitRequested()) return false;
        const bool wantLock = world.Service<engine::VirtualInput>().cursorLocked();
        // The mouse mode is switched only when the wish changes, not on each frame.
        if (wantLock != locked) {
            SDL_SetRelativeMouseMode(wantLock ? SDL_TRUE : SDL_FALSE);
            locked = wantLock;
        }
        sound.Update();
        // Set before Render so that this frame already has the current pressed state.
        renderer->SetPressed(input.pressed());
        if (input.TakeScreenshotRequest()) (void)engine::render::Capture(*renderer, world);
        renderer->Render(world);
        renderer->Present();
        // The loop holds 60 frames a second itself: a granted vsync may still not block
        // (hidden or offscreen windows), and with a 60-Hz display the wait is then nil.
        next += period;
        // `next` is already one period ahead. After a 50 ms frame the loop is about 33 ms late,
        // under the limit of four periods (about 67 ms), so it skips waits until it has caught up.
        // After a 100 ms frame it is about 83 ms late and the schedule restarts from now.
        const auto now = clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else if (now - next > period * 4) next = now;  // far behind: do not race to catch up
        return true;
    });
    const int code = session.Run(script, &why);
    // The joined name is a temporary that lives until fprintf returns, so its c_str() must stay
    // inside this call.
    if (code != 0) std::fprintf(stderr, "nivalor: %s%s\n", scriptFile.empty() ? "" : (scriptFile + ": ").c_str(), why.c_str());
    return code;
}

}  // namespace app
