#pragma once
// The windowed run: the same session as a headless one, drawn into an SDL window each
// frame, with mouse and keyboard input and sound. The frame time stays 1/60 s; the
// loop asks for vsync and paces itself to 60 Hz as well.
#include <string>

#include "app/GameSession.h"

namespace app {

// True when a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

// Runs the game in a window (the script, when given, is carried out as in a headless
// run). Closing the window or the quit key ends it with exit code 0. When no window or
// GL context can be had, says so in one line and runs headless instead.
int RunWindowed(const RunOptions& options, const std::string& scriptFile);

}  // namespace app
