// Scene files (and the prefabs and project context they share a reader with), read
// into a fresh world from a scratch copy of the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    (void)quiet;
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("nivalor-fuzz-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        return dir;
    }();
    const auto file = folder / "scenes" / "00-fuzz.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::World world;
    engine::Scene scene(0, "Fuzz");
    (void)engine::LoadSceneFile(file, world, scene);
    return 0;
}
