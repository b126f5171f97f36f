// The secrets file, read from a scratch data folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SecretStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    (void)quiet;
    // The process id in the name keeps fuzzer processes running side by side out of each other's
    // folder.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nivalor-fuzz-secrets-" + std::to_string(::getpid()));
    // The folder is emptied for each input, so nothing left by the previous one is read.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner scope closes the stream, which flushes the file before the store reads it.
        std::ofstream out(folder / "secrets.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::World world;
    if (!world.Service<engine::DataFolder>().Set(folder)) return 0;
    (void)world.Service<engine::SecretStore>().Get("save_key");
    return 0;
}
