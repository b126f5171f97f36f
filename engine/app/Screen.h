#pragma once
// The screen the game draws on: its size in pixels and its safe area (the part not
// covered by notches and rounded corners). Headless runs use a 1920 x 1080 screen whose
// safe area is the whole screen; tests and a renderer may set others.
#include <filesystem>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class World;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect& a, const ScreenRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

class Screen {
public:
    static Screen& Current();
    int width = 1920;
    int height = 1080;
    ScreenRect safeArea{0, 0, 1920, 1080};

    // Writes the current frame as a PNG at `path`. A renderer installs `capturer`;
    // without one (headless) the capture fails with a log line naming the path.
    std::function<bool(const std::filesystem::path&)> capturer;
    [[nodiscard]] static bool Capture(const std::filesystem::path& path);
};

}  // namespace engine
