/*
 * Draws a fresh frame and saves it as a PNG in the data folder, named after the local time.
 * Capture never presents between drawing and saving, because the back buffer is what gets read.
 */
#include "engine/render/ScreenCapture.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/render/Renderer.h"

namespace engine::render {

std::string CaptureFileName(const std::tm& local) {
    // Written as "26/12/2026 18:30:05", then "/" → "-", " " → "_", ":" → "-".
    char text[64] = {};
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    std::string name = text;
    for (char& c : name) {
        // A "/" left in the name would be taken as a folder separator.
        if (c == '/' || c == ':') c = '-';
        else if (c == ' ') c = '_';
    }
    return "nivalor_" + name + ".png";
}

// Names go down to the second, so two captures within one second share a path and the later
// replaces the earlier.
std::optional<std::string> Capture(Renderer& renderer, World& world) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string path = (world.Service<DataFolder>().path() / CaptureFileName(local)).string();
    renderer.Render(world);
    std::string why;
    if (!renderer.SavePng(path, &why)) {
        Log::Warning("screenshot not saved: " + why);
        return std::nullopt;
    }
    Log::Debug("Foto guardada en " + path);
    return path;
}

}  // namespace engine::render
