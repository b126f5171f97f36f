#pragma once
// The desktop screenshot: the current frame as a PNG in the data folder, named
// "nivalor_" and the local date and time, day first, with "-" between the parts of
// the date and of the time and "_" between them ("nivalor_26-12-2026_18-30-05.png").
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
