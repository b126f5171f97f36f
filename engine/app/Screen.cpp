/*
 * Finds the current world's screen and hands a capture to whatever function is installed in it,
 * passing the outcome back to the caller.
 */
#include "engine/app/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Screen& Screen::Current() { return World::Current().Service<Screen>(); }

bool Screen::Capture(const std::filesystem::path& path) {
    auto& screen = Current();
    if (!screen.capturer) {
        Log::Warning("Screen capture needs a renderer; " + path.string() + " not written");
        return false;
    }
    return screen.capturer(path);
}

}  // namespace engine
