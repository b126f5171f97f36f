#pragma once
// The desktop screenshot: the current frame as a PNG in the data folder, named
// "nivalor_" and the local date and time as yyyy-MM-dd_HH-mm-ss
// ("nivalor_2026-12-26_18-30-05.png"): only letters, digits, "_" and "-", whatever the
// locale, so the name never leaves the data folder.
#include <ctime>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace engine::render {

class Renderer;

// The file name for a capture taken at `local` (a broken-down local time).
std::string CaptureFileName(const std::tm& local);

// Draws `world` and saves it in the data folder; logs "Foto guardada en " and the
// path. The path, or nullopt (logged) when it cannot be written.
std::optional<std::string> Capture(Renderer& renderer, World& world);

}  // namespace engine::render
