/*
 * Builds module file paths in the data folder, renames unreadable files out of the way and clears
 * leftover temporaries. The file-based readers, writers and remover get their paths from
 * ModuleFilePath, which puts one name check in front of their file access. The only state is a
 * done flag held by the current World.
 */
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/DataFolder.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace liveops {

namespace {
struct TemporariesCleared {
    bool done = false;
};
}  // namespace

std::optional<std::filesystem::path> ModuleFilePath(std::string_view name, std::string_view extension) {
    if (!IsValidModuleName(name)) {
        // The name is cut to 64 characters here so that an overlong one cannot flood the log.
        engine::Log::Error("Save module name is not valid (only letters, digits, '_' and '-', 1 to 64): \"" +
                           std::string(name.substr(0, 64)) + "\"");
        return std::nullopt;
    }
    // The extension is appended as given, so callers pass it with its dot: "shop" and ".json" give
    // "shop.json".
    return engine::DataFolder::Current().File(std::string(name) + std::string(extension));
}

std::optional<std::filesystem::path> MoveAsideUnreadable(const std::filesystem::path& file, std::string_view why) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path target;
    std::error_code ec;
    // The first try has no number and later ones add -1, -2 and so on, so two files moved aside
    // within the same second get different names.
    for (int n = 0; n < 1000; ++n) {
        target = file;
        target += ".unreadable-" + std::string(stamp) + (n ? "-" + std::to_string(n) : std::string());
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        engine::Log::Error("Save file " + file.filename().string() + " cannot be read (" + std::string(why) +
                           ") and could not be moved aside: " + ec.message());
        return std::nullopt;
    }
    engine::Log::Error("Save file " + file.filename().string() + " cannot be read (" + std::string(why) +
                       "); kept as " + target.filename().string());
    return target;
}

void RemoveLeftoverSaveTemporaries() {
    auto& state = engine::World::Current().Service<TemporariesCleared>();
    if (state.done) return;
    // The file writers call this from Awake and again from each Save; the flag makes the later
    // calls return at once.
    state.done = true;
    engine::RemoveLeftoverTempFiles(engine::DataFolder::Current().path());
}

}  // namespace liveops
